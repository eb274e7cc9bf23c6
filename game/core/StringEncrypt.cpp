/*
 * Turns text into Base64 of its DES-CBC ciphertext and back, and computes MD5 digests as
 * lower-case hex. Encryption cuts the key, pads, enciphers and then encodes; decryption decodes,
 * deciphers and strips the padding. The Try functions report failure by an empty optional, while
 * EncryptDES and DecryptDES log it and return their input. Key and initialisation vector come from
 * the build settings, and the compile stops without them.
 */
#include "game/core/StringEncrypt.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>

// Single DES and MD5 through libcrypto's own routines: the EVP interface
// would load the legacy and default providers (some 2 MB resident and a
// share of every launch) for two algorithms those routines give directly.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>
#include <openssl/md5.h>

#include "engine/core/Log.h"

#ifndef STATION_TABLE_KEY
#error "STATION_TABLE_KEY must come from the build settings"
#endif
#ifndef STATION_TABLE_IV_BYTES
#error "STATION_TABLE_IV_BYTES must come from the build settings"
#endif

namespace game {

// Despite its name this is the initialisation vector, shared by both directions; text encrypted
// with other bytes here can no longer be read properly. Fewer than eight values would be filled up
// with zeros, more would not compile.
const std::array<uint8_t, 8> StringEncrypt::KEYS = {STATION_TABLE_IV_BYTES};

// The string is built at the first call, so code that runs during static initialisation can use it
// too.
const std::string& StringEncrypt::ConfigKey() {
    static const std::string key = STATION_TABLE_KEY;
    return key;
}

namespace {

const char kHex[] = "0123456789abcdef";

std::string HexLower(const uint8_t* data, size_t n) {
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // High half first: the byte 0xAF becomes "af", and a 16-byte digest becomes 32 characters.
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
            // The cut is made where the next character begins, so the last one kept has all its
            // continuation bytes.
            if (chars == count) return text.substr(0, i);
            ++chars;
        }
    }
    // Too short a text gives an empty view, not the text itself: with a count of 8, seven
    // characters give nothing and exactly eight give the whole text.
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
    // Counted in bytes, not characters: a key of eight characters with one two-byte letter has
    // nine bytes and is refused.
    if (key.size() != 8) return std::nullopt;
    // Padded ciphertext has at least one whole block, so empty or uneven input cannot be valid.
    // Empty input is fine for encryption, where it becomes one block of padding.
    if (!encrypt && (data.empty() || data.size() % 8 != 0)) return std::nullopt;
    DES_cblock keyBlock, ivBlock;
    std::memcpy(keyBlock, key.data(), 8);
    // DES_ncbc_encrypt writes the last cipher block back into the vector it is given, so it works
    // on a copy and the caller's stays unchanged.
    std::memcpy(ivBlock, iv.data(), 8);
    DES_key_schedule schedule;
    // This variant takes the key bytes as they are, without requiring the parity bits that DES
    // defines.
    DES_set_key_unchecked(&keyBlock, &schedule);
    // PKCS#7 padding: 1 to 8 bytes, each holding the count.
    std::string padded;
    if (encrypt) {
        padded.assign(data);
        // Five bytes get three bytes of value 3; eight bytes get a full extra block of value 8, so
        // decryption always finds a count at the end.
        padded.append(8 - data.size() % 8, static_cast<char>(8 - data.size() % 8));
        // The view now points into `padded`, which is declared outside the block so that it lives
        // until the cipher call.
        data = padded;
    }
    std::string out(data.size(), '\0');
    DES_ncbc_encrypt(reinterpret_cast<const unsigned char*>(data.data()), reinterpret_cast<unsigned char*>(out.data()),
                     static_cast<long>(data.size()), &schedule, &ivBlock, encrypt ? DES_ENCRYPT : DES_DECRYPT);
    if (encrypt) return out;
    const auto pad = static_cast<uint8_t>(out.back());
    // The range check comes before the loop, which relies on it: with at least eight bytes of
    // output, out.size() - pad cannot go below zero.
    if (pad == 0 || pad > 8) return std::nullopt;
    for (size_t i = out.size() - pad; i < out.size(); ++i)
        if (static_cast<uint8_t>(out[i]) != pad) return std::nullopt;
    out.resize(out.size() - pad);
    return out;
}

std::string StringEncrypt::ToBase64(std::string_view bytes) {
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs under two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                     static_cast<uint8_t>(bytes[i + 2]);
        out.push_back(table[(v >> 18) & 63]);
        out.push_back(table[(v >> 12) & 63]);
        out.push_back(table[(v >> 6) & 63]);
        out.push_back(table[v & 63]);
    }
    size_t rest = bytes.size() - i;
    // A single byte fills two digits, the second completed with zero bits: "M" gives "TQ==". Two
    // bytes fill three digits: "Ma" gives "TWE=".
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
    // Room for the most the fast loop can write, three bytes per four characters; it is cut to the
    // bytes really written afterwards.
    std::string out(text.size() / 4 * 3, '\0');
    // Whole groups of four digits straight into place; white space, padding
    // and anything else go through the careful loop below.
    size_t at = 0, written = 0;
    while (at + 4 <= text.size()) {
        const uint8_t a = values[static_cast<uint8_t>(text[at])], b = values[static_cast<uint8_t>(text[at + 1])],
                      c = values[static_cast<uint8_t>(text[at + 2])], d = values[static_cast<uint8_t>(text[at + 3])];
        // Digits stay below 64, while the marks 64, 65 and 255 all have bit 6 set, so one test of
        // the combined bits finds any non-digit among the four.
        if ((a | b | c | d) >= 64) break;
        const uint32_t v = (uint32_t{a} << 18) | (uint32_t{b} << 12) | (uint32_t{c} << 6) | d;
        out[written++] = static_cast<char>(v >> 16);
        out[written++] = static_cast<char>((v >> 8) & 0xFF);
        out[written++] = static_cast<char>(v & 0xFF);
        at += 4;
    }
    out.resize(written);
    // The fast loop does not resume: from the first group with a line break or padding, all
    // remaining text is read digit by digit and appended to `out`.
    text.remove_prefix(at);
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
    // Three digits hold 18 bits, of which two bytes are used. The shift puts them where a full
    // group would have them: "TWE=" gives "Ma".
    if (pad == 1 && digits == 3) {
        acc <<= 6;
        out.push_back(static_cast<char>((acc >> 16) & 0xFF));
        out.push_back(static_cast<char>((acc >> 8) & 0xFF));
        return out;
    }
    // Two digits hold 12 bits and give one byte: "TQ==" gives "M".
    if (pad == 2 && digits == 2) {
        acc <<= 12;
        out.push_back(static_cast<char>((acc >> 16) & 0xFF));
        return out;
    }
    // Reached by incomplete or wrongly closed groups, such as "TWE" without its '=' or "TWFu="
    // with one too many.
    return std::nullopt;
}

std::optional<std::string> StringEncrypt::TryDecryptDES(std::string_view decryptString, std::string_view key) {
    auto cipher = FromBase64(decryptString);
    if (!cipher) return std::nullopt;
    // The key goes in whole and must have exactly eight bytes; unlike TryEncryptDES, nothing is
    // cut off here.
    return DesCbc(*cipher, key, KEYS, false);
}

std::optional<std::string> StringEncrypt::TryEncryptDES(std::string_view encryptString, std::string_view key) {
    // Only the first eight characters of a longer key count; a shorter key gives an empty view and
    // so a failure.
    std::string_view cut = FirstCharacters(key, 8);
    if (cut.empty()) return std::nullopt;
    auto cipher = DesCbc(encryptString, cut, KEYS, true);
    if (!cipher) return std::nullopt;
    return ToBase64(*cipher);
}

// A caller sees a failure only in the log, as the text comes back unchanged; use TryDecryptDES
// where the difference matters.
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
    ::MD5(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data());
    return digest;
}

std::string StringEncrypt::GetMD5(const std::string& source) {
    auto digest = Md5Bytes(source);
    return HexLower(digest.data(), digest.size());
}

std::string StringEncrypt::MD5(const std::string& source) { return GetMD5(source); }

// A missing file is an expected case and gives an empty string; a folder or an unreadable file
// throws std::runtime_error.
std::string StringEncrypt::GetFileMd5(const std::string& filePath) {
    std::error_code ec;
    if (!std::filesystem::exists(filePath, ec)) {
        std::cout << "GetFileMd5: file not found: " << filePath << std::endl;
        return "";
    }
    // Tested separately because some systems let a folder be opened as a stream and fail only on
    // reading.
    if (std::filesystem::is_directory(filePath, ec)) throw std::runtime_error("GetFileMd5: " + filePath + " is a folder");
    std::ifstream in(filePath, std::ios::binary);
    if (!in) throw std::runtime_error("GetFileMd5: cannot open " + filePath);
    std::ostringstream ss;
    // The whole file is held in memory for the digest. An empty file sets the fail state on `ss`,
    // not on `in`, so it passes the check below and gets the digest of empty data.
    ss << in.rdbuf();
    if (in.bad()) throw std::runtime_error("GetFileMd5: cannot read " + filePath);
    auto digest = Md5Bytes(ss.str());
    return HexLower(digest.data(), digest.size());
}

}  // namespace game
