#include "game/core/StringEncrypt.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/provider.h>

#include "engine/core/Log.h"

#ifndef STATION_TABLE_KEY
#error "STATION_TABLE_KEY must come from the build settings"
#endif
#ifndef STATION_TABLE_IV_BYTES
#error "STATION_TABLE_IV_BYTES must come from the build settings"
#endif

namespace game {

const std::array<uint8_t, 8> StringEncrypt::KEYS = {STATION_TABLE_IV_BYTES};

const std::string& StringEncrypt::ConfigKey() {
    static const std::string key = STATION_TABLE_KEY;
    return key;
}

namespace {

// Single DES lives in OpenSSL's legacy provider, so the cipher keeps a library
// context of its own with the legacy and default providers loaded once.
struct CryptoContext {
    OSSL_LIB_CTX* lib = nullptr;
    EVP_CIPHER* des = nullptr;
    EVP_MD* md5 = nullptr;

    CryptoContext() {
        lib = OSSL_LIB_CTX_new();
        if (lib) {
            OSSL_PROVIDER_load(lib, "legacy");
            OSSL_PROVIDER_load(lib, "default");
            des = EVP_CIPHER_fetch(lib, "DES-CBC", nullptr);
            md5 = EVP_MD_fetch(lib, "MD5", nullptr);
        }
        if (!des) engine::Log::Error("StringEncrypt: DES-CBC is not available (OpenSSL legacy provider missing)");
        if (!md5) engine::Log::Error("StringEncrypt: MD5 is not available");
    }
    // Kept for the whole run: the process ends with it.
};

CryptoContext& Crypto() {
    static CryptoContext ctx;
    return ctx;
}

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

const char kHex[] = "0123456789abcdef";

std::string HexLower(const uint8_t* data, size_t n) {
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(kHex[data[i] >> 4]);
        out.push_back(kHex[data[i] & 0xF]);
    }
    return out;
}

// The first `count` characters of a UTF-8 text (a character is a lead byte with
// its continuation bytes).
std::string_view FirstCharacters(std::string_view text, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        bool lead = (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80;
        if (lead) {
            if (chars == count) return text.substr(0, i);
            ++chars;
        }
    }
    return chars < count ? std::string_view{} : text;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<std::string> StringEncrypt::DesCbc(std::string_view data, std::string_view key,
                                                 const std::array<uint8_t, 8>& iv, bool encrypt) {
    if (key.size() != 8) return std::nullopt;
    if (!encrypt && (data.empty() || data.size() % 8 != 0)) return std::nullopt;
    EVP_CIPHER* des = Crypto().des;
    if (!des) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    auto keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex2(ctx.get(), des, keyBytes, iv.data(), encrypt ? 1 : 0, nullptr) != 1) return std::nullopt;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
    std::string out(data.size() + 16, '\0');
    int written = 0;
    int finalLen = 0;
    auto outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(data.data()),
                         static_cast<int>(data.size())) != 1)
        return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &finalLen) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + finalLen));
    return out;
}

std::string StringEncrypt::ToBase64(std::string_view bytes) {
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                     static_cast<uint8_t>(bytes[i + 2]);
        out.push_back(table[(v >> 18) & 63]);
        out.push_back(table[(v >> 12) & 63]);
        out.push_back(table[(v >> 6) & 63]);
        out.push_back(table[v & 63]);
    }
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        out.push_back(table[(v >> 18) & 63]);
        out.push_back(table[(v >> 12) & 63]);
        out += "==";
    } else if (rest == 2) {
        uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8);
        out.push_back(table[(v >> 18) & 63]);
        out.push_back(table[(v >> 12) & 63]);
        out.push_back(table[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> StringEncrypt::FromBase64(std::string_view text) {
    // 0-63: a digit; 64: white space (skipped); 65: padding; 255: anything else.
    static const std::array<uint8_t, 256> values = [] {
        std::array<uint8_t, 256> t{};
        t.fill(255);
        for (int c = 0; c < 256; ++c) {
            int d = Base64Value(static_cast<char>(c));
            if (d >= 0) t[static_cast<size_t>(c)] = static_cast<uint8_t>(d);
        }
        for (char c : {' ', '\t', '\r', '\n'}) t[static_cast<uint8_t>(c)] = 64;
        t['='] = 65;
        return t;
    }();
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int digits = 0;
    int pad = 0;
    for (char ch : text) {
        uint8_t d = values[static_cast<uint8_t>(ch)];
        if (d == 64) continue;
        if (d == 65) {
            ++pad;
            continue;
        }
        if (d == 255 || pad > 0) return std::nullopt;  // a digit after padding, or no Base64
        acc = (acc << 6) | d;
        if (++digits == 4) {
            out.push_back(static_cast<char>((acc >> 16) & 0xFF));
            out.push_back(static_cast<char>((acc >> 8) & 0xFF));
            out.push_back(static_cast<char>(acc & 0xFF));
            acc = 0;
            digits = 0;
        }
    }
    // Whole groups of four, the last one possibly closed by one or two '='.
    if (pad == 0 && digits == 0) return out;
    if (pad == 1 && digits == 3) {
        acc <<= 6;
        out.push_back(static_cast<char>((acc >> 16) & 0xFF));
        out.push_back(static_cast<char>((acc >> 8) & 0xFF));
        return out;
    }
    if (pad == 2 && digits == 2) {
        acc <<= 12;
        out.push_back(static_cast<char>((acc >> 16) & 0xFF));
        return out;
    }
    return std::nullopt;
}

std::optional<std::string> StringEncrypt::TryDecryptDES(std::string_view decryptString, std::string_view key) {
    auto cipher = FromBase64(decryptString);
    if (!cipher) return std::nullopt;
    return DesCbc(*cipher, key, KEYS, false);
}

std::optional<std::string> StringEncrypt::TryEncryptDES(std::string_view encryptString, std::string_view key) {
    std::string_view cut = FirstCharacters(key, 8);
    if (cut.empty()) return std::nullopt;
    auto cipher = DesCbc(encryptString, cut, KEYS, true);
    if (!cipher) return std::nullopt;
    return ToBase64(*cipher);
}

std::string StringEncrypt::DecryptDES(const std::string& decryptString, const std::string& key) {
    auto plain = TryDecryptDES(decryptString, key);
    if (!plain) {
        engine::Log::Error("StringEncrypt/DecryptDES()/ Decrypt error!");
        return decryptString;
    }
    return *plain;
}

std::string StringEncrypt::EncryptDES(const std::string& encryptString, const std::string& key) {
    auto cipher = TryEncryptDES(encryptString, key);
    if (!cipher) {
        engine::Log::Error("StringEncrypt/EncryptDES()/ Encrypt error!");
        return encryptString;
    }
    return *cipher;
}

std::array<uint8_t, 16> StringEncrypt::Md5Bytes(std::string_view data) {
    std::array<uint8_t, 16> digest{};
    EVP_MD* md5 = Crypto().md5;
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    unsigned int len = 0;
    if (!md5 || !ctx || EVP_DigestInit_ex2(ctx.get(), md5, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest.data(), &len) != 1) {
        throw std::runtime_error("StringEncrypt: MD5 digest failed");
    }
    return digest;
}

std::string StringEncrypt::GetMD5(const std::string& source) {
    auto digest = Md5Bytes(source);
    return HexLower(digest.data(), digest.size());
}

std::string StringEncrypt::MD5(const std::string& source) { return GetMD5(source); }

std::string StringEncrypt::GetFileMd5(const std::string& filePath) {
    std::error_code ec;
    if (!std::filesystem::exists(filePath, ec)) {
        std::cout << "GetFileMd5: file not found: " << filePath << std::endl;
        return "";
    }
    if (std::filesystem::is_directory(filePath, ec)) throw std::runtime_error("GetFileMd5: " + filePath + " is a folder");
    std::ifstream in(filePath, std::ios::binary);
    if (!in) throw std::runtime_error("GetFileMd5: cannot open " + filePath);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw std::runtime_error("GetFileMd5: cannot read " + filePath);
    auto digest = Md5Bytes(ss.str());
    return HexLower(digest.data(), digest.size());
}

}  // namespace game
