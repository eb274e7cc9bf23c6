#pragma once
// The string cipher of the config resources (DES-CBC with PKCS7 padding, as
// Base64 text) and the MD5 digests as hexadecimal text.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class StringEncrypt {
public:
    // The IV of both directions; a build setting shared with the table tool.
    static const std::array<uint8_t, 8> KEYS;

    // The key text the config tables are enciphered with; a build setting.
    static const std::string& ConfigKey();

    // The plain text, or `decryptString` itself (with an error log) on any failure.
    static std::string DecryptDES(const std::string& decryptString, const std::string& key = ConfigKey());
    // Base64 of the ciphertext, or `encryptString` itself (with an error log) on any failure.
    // A key longer than 8 characters is cut to its first 8.
    static std::string EncryptDES(const std::string& encryptString, const std::string& key = ConfigKey());

    // The same two without the log, for callers that must tell failure apart.
    static std::optional<std::string> TryDecryptDES(std::string_view decryptString, std::string_view key);
    static std::optional<std::string> TryEncryptDES(std::string_view encryptString, std::string_view key);

    // 32 lower-case hexadecimal digits.
    static std::string GetMD5(const std::string& source);
    static std::string MD5(const std::string& source);
    // MD5 of a file's content, or "" (with a console message) when the file does
    // not exist. Other read errors throw std::runtime_error.
    static std::string GetFileMd5(const std::string& filePath);

    // Building blocks.
    // DES-CBC with PKCS7 padding over raw bytes; none on failure (wrong key size,
    // length not a multiple of 8 when deciphering, bad padding).
    static std::optional<std::string> DesCbc(std::string_view data, std::string_view key,
                                             const std::array<uint8_t, 8>& iv, bool encrypt);
    static std::array<uint8_t, 16> Md5Bytes(std::string_view data);
    // Standard Base64 with padding. Decoding skips white space and rejects
    // anything else that is not Base64.
    static std::string ToBase64(std::string_view bytes);
    static std::optional<std::string> FromBase64(std::string_view text);
};

}  // namespace game
