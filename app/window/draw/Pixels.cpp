/*
 * Converts pictures between memory and PNG files through stb, which is compiled into this file.
 * Both directions report failure through the return value and a message that starts with the
 * file's path.
 */
#include "app/window/draw/Pixels.h"

#include <system_error>

// Static copies: other libraries of the program may carry their own stb.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace app::window {

bool WritePng(const Pixels& pixels, const std::filesystem::path& file, std::string& error) {
    // The buffer must match the stated size exactly, since stb reads width * height * 4 bytes from
    // it. The cast makes the product 64-bit on common platforms.
    if (pixels.empty() || pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4) {
        error = file.string() + ": no picture to write";
        return false;
    }
    // The temporary sits beside the target, so the rename stays within one folder and a failed
    // write leaves an existing file untouched.
    std::filesystem::path temp = file;
    temp += ".part";
    if (!stbi_write_png(temp.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4)) {
        // The error-code overload keeps a failed clean-up from throwing.
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        error = file.string() + ": cannot write the PNG";
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::optional<Pixels> ReadPng(const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb expand grey or RGB files to RGBA; n receives the file's own
    // count and is not used.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read the PNG");
        return std::nullopt;
    }
    Pixels p;
    p.width = w;
    p.height = h;
    p.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    // stb owns its buffer, so it is released once the pixels are copied.
    stbi_image_free(data);
    return p;
}

}  // namespace app::window
