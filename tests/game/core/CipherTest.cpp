/*
 * Checks DES-CBC, MD5 and Base64 against published vectors, then the text calls that combine them,
 * and finally file digests, unique names and screen-to-canvas coordinates. DesCbc and FromBase64
 * report failure through an empty result, while EncryptDES and DecryptDES hand their input back
 * and log an error. A caller of the latter two therefore sees a failure only as unchanged text and
 * a log line. The log is shared between tests, so those that look for an error clear it first.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "game/core/StringEncrypt.h"
#include "game/core/StringUtils.h"
#include "game/core/Utils.h"

using game::StringEncrypt;

namespace {

// Builds the string from a range, not from a C string, so a zero byte would be kept rather than
// end it.
std::string Bytes(std::initializer_list<uint8_t> b) { return std::string(b.begin(), b.end()); }

std::string Hex(const std::string& bytes) {
    return game::Utils::GetbyteToString(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace

TEST(CipherTest, DesCbcMatchesThePublishedVector) {
    // The CBC example of FIPS 81: "Now is the time for all " under key 0123456789abcdef.
    std::string key = Bytes({0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef});
    std::array<uint8_t, 8> iv = {0x12, 0x34, 0x56, 0x78, 0x90, 0xab, 0xcd, 0xef};
    std::string plain = "Now is the time for all ";
    auto cipher = StringEncrypt::DesCbc(plain, key, iv, true);
    ASSERT_TRUE(cipher);
    // PKCS7 adds one whole block to a text of whole blocks.
    ASSERT_EQ(cipher->size(), 32u);
    // The vector covers the three blocks of text without padding, so the fourth block is left out
    // of the comparison.
    EXPECT_EQ(Hex(cipher->substr(0, 24)), "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
    // Deciphering also strips the padding block: 32 bytes go in and the 24 of the text come back.
    EXPECT_EQ(StringEncrypt::DesCbc(*cipher, key, iv, false), plain);
}

TEST(CipherTest, Md5MatchesRfc1321) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // StringEncrypt gives the digest in lower case through both of its calls, and Utils::GetMD5
    // gives the same digest in upper case. Code that compares digests from the two classes has to
    // allow for that. The 80-character text is longer than MD5's 64-byte block, so it also covers
    // input spread over several blocks.
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(StringEncrypt::GetMD5(text), digest) << text;
        EXPECT_EQ(StringEncrypt::MD5(text), digest) << text;
        std::string upper = digest;
        // std::toupper is undefined for negative values, hence the cast to unsigned char; digits
        // pass through unchanged.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(game::Utils::GetMD5(text), upper) << text;
    }
}

TEST(CipherTest, Base64MatchesRfc4648) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    // Lengths 0 to 6 cover the three possible remainders: one byte left over gives "==", two give
    // "=", none gives no padding.
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(StringEncrypt::ToBase64(plain), text);
        EXPECT_EQ(StringEncrypt::FromBase64(text), plain);
    }
    EXPECT_EQ(StringEncrypt::FromBase64("Zm9v\r\nYmFy"), "foobar");
    // Breaks and padding after whole groups, and groups split by a break.
    EXPECT_EQ(StringEncrypt::FromBase64("Zm9vYmFy\nZm9vYg=="), "foobarfoob");
    EXPECT_EQ(StringEncrypt::FromBase64("Zm9vYm\nFyZm8="), "foobarfo");
    // A malformed text yields no result at all, not the part decoded so far. The list has
    // incomplete groups ("Zm9"), characters outside the alphabet ("!", "|") and data following the
    // padding ("Zg==Zg==").
    for (const char* bad : {"Zm9", "Zm9v!A==", "Zg==Zg==", "a|*|b", "Zm9vYmFyZm9", "Zm9vYmE=Zm9v", "Zm9vYmFy!"})
        EXPECT_FALSE(StringEncrypt::FromBase64(bad)) << bad;
}

TEST(CipherTest, TextRoundTripsUnderTheConfigKey) {
    std::string text = "编号/Id|*|名称/Name\r\n1|*|星际币\r\n";
    std::string cipher = StringEncrypt::EncryptDES(text);
    EXPECT_NE(cipher, text);
    // The enciphered text is itself Base64, so it can be kept as plain text.
    EXPECT_TRUE(StringEncrypt::FromBase64(cipher));
    EXPECT_EQ(StringEncrypt::DecryptDES(cipher), text);
    // DES takes an 8-byte key, and deciphering does not shorten a longer one, so the config key
    // must have exactly this length.
    EXPECT_EQ(StringEncrypt::ConfigKey().size(), 8u);
}

TEST(CipherTest, KeyLengthCases) {
    engine::Log::ClearLines();
    std::string text = "plain text";
    // A longer key enciphers with its first 8 characters; deciphering does not cut.
    std::string withNine = StringEncrypt::EncryptDES(text, "abcdefghi");
    EXPECT_EQ(withNine, StringEncrypt::EncryptDES(text, "abcdefgh"));
    EXPECT_EQ(StringEncrypt::DecryptDES(withNine, "abcdefgh"), text);
    EXPECT_FALSE(engine::Log::Contains("Decrypt error!"));
    // With nine characters the deciphering fails, so the enciphered text comes back as it was and
    // the error is logged.
    EXPECT_EQ(StringEncrypt::DecryptDES(withNine, "abcdefghi"), withNine);
    EXPECT_TRUE(engine::Log::Contains("StringEncrypt/DecryptDES()/ Decrypt error!"));

    // Seven characters are too few, so enciphering returns the readable text unchanged; the log
    // line is the sign that nothing was enciphered.
    EXPECT_EQ(StringEncrypt::EncryptDES(text, "abcdefg"), text);
    EXPECT_TRUE(engine::Log::Contains("StringEncrypt/EncryptDES()/ Encrypt error!"));
}

TEST(CipherTest, DecryptFailuresGiveTheInputBack) {
    std::string good = StringEncrypt::EncryptDES("some table");
    // The inputs fail at successive steps. "12345678" is one whole block, so it passes the Base64
    // and length checks and fails on its padding. "some table" has 10 bytes, padded to 16, which
    // makes 24 Base64 characters; without the last 4, the remaining 20 decode to 15 bytes, which
    // is not a whole number of blocks.
    const std::string inputs[] = {
        "not base64 at all",                     // not Base64
        StringEncrypt::ToBase64("12345"),        // not whole blocks
        StringEncrypt::ToBase64("12345678"),     // bad padding
        good.substr(0, good.size() - 4),         // cut
    };
    for (const auto& in : inputs) {
        engine::Log::ClearLines();
        EXPECT_EQ(StringEncrypt::DecryptDES(in), in);
        EXPECT_EQ(engine::Log::Count("StringEncrypt/DecryptDES()/ Decrypt error!"), 1u) << in;
    }
}

TEST(CipherTest, FileMd5) {
    auto path = std::filesystem::temp_directory_path() / ("station_cipher_" + std::to_string(::getpid()) + ".bin");
    {
        // The inner scope closes the stream, so the bytes are on file before the digest is taken.
        std::ofstream out(path, std::ios::binary);
        out << "abc";
    }
    EXPECT_EQ(StringEncrypt::GetFileMd5(path.string()), "900150983cd24fb0d6963f7d28e17f72");
    std::filesystem::remove(path);
    // A file that does not exist gives an empty string, not the digest of empty input.
    EXPECT_EQ(StringEncrypt::GetFileMd5(path.string()), "");
}

TEST(CipherTest, DigestBytesKeepTheirLeadingZero) {
    EXPECT_EQ(game::Utils::GetbyteToString({0x00, 0x0f, 0x10, 0xff}), "000f10ff");
}

TEST(CipherTest, NoRepeatNames) {
    using game::StringUtils;
    StringUtils::BeginNoRepeatNaming();
    EXPECT_EQ(StringUtils::GetNoRepeatName("Cell"), "Cell");
    // The first use of a name keeps it bare; repeats are numbered from 0 until
    // BeginNoRepeatNaming() forgets the names.
    EXPECT_EQ(StringUtils::GetNoRepeatName("Cell"), "Cell 0");
    EXPECT_EQ(StringUtils::GetNoRepeatName("Cell"), "Cell 1");
    StringUtils::BeginNoRepeatNaming();
    EXPECT_EQ(StringUtils::GetNoRepeatName("Cell"), "Cell");
    StringUtils::BeginNoRepeatNaming();
    EXPECT_EQ(StringUtils::GetNoRepeatName("Box 0"), "Box 0");
    EXPECT_EQ(StringUtils::GetNoRepeatName("Box"), "Box");
    // "Box 0" was already handed out as a name of its own, so the second "Box" skips that number
    // and becomes "Box 1".
    EXPECT_EQ(StringUtils::GetNoRepeatName("Box"), "Box 1");
}

TEST(CipherTest, ScreenToCanvas) {
    // The odd width shows that the half is a whole number: 1081 / 2 gives 540, so x = 540 maps to
    // exactly 0. The corner is (1080 - 540) * 1920 / 1081 across and (720 - 360) * 1080 / 720 =
    // 540 up.
    game::Utils::ScreenMetrics m{1081, 720, 1920, 1080};
    glm::vec2 centre = game::Utils::GetUIPosByScreen({540, 360, 9}, m);
    EXPECT_FLOAT_EQ(centre.x, 0);
    EXPECT_FLOAT_EQ(centre.y, 0);
    glm::vec2 corner = game::Utils::GetUIPosByScreen({1080, 720, 0}, m);
    EXPECT_FLOAT_EQ(corner.x, 540 * (1920.0f / 1081));
    EXPECT_FLOAT_EQ(corner.y, 540);
}
