#include "game/config/ConfigTable.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "game/config/CSVConverter.h"
#include "game/config/ConfigDefine.h"
#include "game/config/ConfigError.h"
#include "game/core/StringEncrypt.h"

namespace game {

std::string ConfigTableBase::DataPath() const { return std::string(ConfigDefine::GetResourcesConfigOutPath) + FileName(); }

std::string ConfigTableBase::Where(int32_t line) const {
    std::string where = std::string(ClassName()) + " (" + DataPath() + ")";
    if (line > 0) where += " line " + std::to_string(line);
    return where;
}

namespace {

// Whether a text can be a table text at all: UTF-8 without control characters
// other than tabs and line ends. Bytes deciphered with a wrong key, or a
// damaged resource, are not; without this they would load as a table of
// nothing.
bool LooksLikeTableText(const std::string& text, std::string& why) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    for (size_t i = 0; i < text.size();) {
        // Eight printable ASCII bytes at once: none with the high bit, none below a space.
        if (i + 8 <= text.size()) {
            uint64_t w;
            std::memcpy(&w, text.data() + i, sizeof w);
            if (((w | ~((w | kHighs) - kOnes * 0x20)) & kHighs) == 0) {
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') {
                why = "control byte " + std::to_string(c) + " at offset " + std::to_string(i);
                return false;
            }
            ++i;
            continue;
        }
        const size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        bool ok = len > 0 && i + len <= text.size() && c < 0xF5;
        for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!ok) {
            why = "a byte at offset " + std::to_string(i) + " is not UTF-8";
            return false;
        }
        i += len;
    }
    return true;
}

}  // namespace

void ConfigTableBase::Load() {
    ClearRows();
    auto text = engine::Resources::LoadText(DataPath());
    if (!text) {
        mCellsFrom.reset();
        throw ConfigError(Where() + ": the resource is missing from " + engine::Resources::ResourcesFolder().string());
    }
    Source source{text->size(), std::hash<std::string_view>{}(*text), false};
    if (mCellsFrom && mCellsFrom->size == source.size && mCellsFrom->hash == source.hash) {
        // The same text as the last load: the same cells, new rows.
        if (mCellsFrom->plain) LogStoredPlain();
        Serialization(nullptr);
        return;
    }
    mCellsFrom.reset();
    source.plain = LoadResourceText(*text);
    mCellsFrom = source;
}

void ConfigTableBase::LogStoredPlain() const {
    engine::Log::Error("StringEncrypt/DecryptDES()/ Decrypt error! " + Where() +
                       ": the text does not decipher with the config key; it is read as a plain table");
}

std::string ConfigTableBase::ResourcePlainText(const std::string& text, bool& storedPlain) const {
    storedPlain = false;
    if (text.empty())
        throw ConfigError(std::string(ClassName()) + "/Load()/ load config error! path:" + DataPath() +
                          ": the resource is empty");
    std::string why;
    std::optional<std::string> plain = StringEncrypt::TryDecryptDES(text, StringEncrypt::ConfigKey());
    if (!plain) {
        // Base64 that will not decipher is a table enciphered with another key
        // or damaged; read as plain text it would be a table of nothing.
        if (StringEncrypt::FromBase64(text))
            throw ConfigError(Where() + ": the ciphertext does not decipher with the config key");
        if (!LooksLikeTableText(text, why))
            throw ConfigError(Where() + ": the text does not decipher with the config key and is not a plain table (" +
                              why + ")");
        // A table stored as plain text still loads, with one error line.
        storedPlain = true;
        return text;
    }
    if (!LooksLikeTableText(*plain, why)) throw ConfigError(Where() + ": the deciphered text is not a table (" + why + ")");
    return std::move(*plain);
}

bool ConfigTableBase::LoadResourceText(const std::string& text) {
    bool storedPlain = false;
    std::string plain = ResourcePlainText(text, storedPlain);
    if (storedPlain) LogStoredPlain();
    LoadPlainText(plain);
    return storedPlain;
}

void ConfigTableBase::LoadPlainText(const std::string& plain, LoadIssues* issues) {
    mCellsFrom.reset();
    ClearRows();
    datas = ExcelConverter::SerializeExcelData(plain);
    try {
        heads = ExcelConverter::SerializeExcelHead(plain);
    } catch (const ConfigError& e) {
        heads.clear();
        if (!issues) throw ConfigError(Where(e.Line()) + ": " + e.what(), e.Line());
        issues->Add(e.Line(), "header", e.what());
        return;
    }
    Serialization(issues);
}

std::vector<int32_t> ConfigTableBase::ColumnFields(const std::vector<FieldInfo>& fields) const {
    std::vector<int32_t> columns;
    columns.reserve(heads.size());
    for (const auto& head : heads) columns.push_back(FindField(fields, head.second));
    return columns;
}

bool ConfigTableBase::CheckRowLength(const std::vector<std::string>& cells, int32_t line, LoadIssues* issues) const {
    if (cells.size() == heads.size()) return true;
    const std::string counts = "the row has " + std::to_string(cells.size()) + " cells but the header has " +
                               std::to_string(heads.size());
    if (cells.size() < heads.size()) {
        // It loads, but the fields of the missing columns keep their defaults
        // (a level without its reward or cost): say so, by table and line.
        const bool emptyLine = cells.size() == 1 && cells[0].empty();
        std::string message = emptyLine ? std::string(kEmptyRow)
                                        : counts + ": the fields of columns " + std::to_string(cells.size() + 1) +
                                              " to " + std::to_string(heads.size()) + " keep their defaults";
        if (!issues) {
            engine::Log::Warn(Where(line) + (emptyLine ? "" : ": key \"" + cells[0] + "\"") + ": [" +
                              (emptyLine ? "empty-row" : "row-short") + "] " + message);
        } else if (!emptyLine) {
            issues->Add(line, "row-short", message);  // the empty line is the key check's
        }
        return true;
    }
    const std::string message = counts + ": cell " + std::to_string(heads.size() + 1) + " \"" + cells[heads.size()] +
                                "\" has no column";
    if (!issues) throw ConfigError(Where(line) + ": " + message, line);
    issues->Add(line, "row-length", message);
    return false;
}

void ConfigTableBase::CellsToJson(const std::vector<std::string>& cells, const std::vector<int32_t>& columnFields,
                                  const std::vector<FieldInfo>& fields, engine::Json& obj,
                                  std::vector<CellBinding>& bound, int32_t line, LoadIssues* issues) const {
    obj = engine::Json::object();
    auto& members = obj.get_ref<engine::Json::object_t&>();
    // Reserved up front: a growing ordered object copies every value it holds.
    members.reserve(cells.size());
    bound.clear();
    std::string reason;
    // The fields this row has written: a field's first cell is appended
    // without searching the object by name (a later column of the same field
    // replaces the value in place, as by name).
    std::array<uint64_t, 8> written{};
    const bool tracked = fields.size() <= written.size() * 64;
    for (size_t i = 0; i < cells.size(); ++i) {
        int32_t field = columnFields[i];
        if (field < 0 || cells[i].empty()) continue;
        const FieldInfo& info = fields[static_cast<size_t>(field)];
        CellBinding binding{static_cast<int32_t>(i), field};
        auto value = CSVConverter::ParseCell(cells[i], info.kind, reason);
        if (!value) {
            ReportCell(line, binding, fields, cells[i], reason, issues);
            continue;
        }
        if (info.kind == CellKind::Array || info.kind == CellKind::Record) binding.wide = HasWideInteger(*value);
        const auto f = static_cast<size_t>(field);
        if (tracked && !(written[f / 64] >> (f % 64) & 1)) {
            written[f / 64] |= uint64_t{1} << (f % 64);
            members.emplace_back(info.name, std::move(*value));
        } else {
            obj[info.name] = std::move(*value);
        }
        bound.push_back(binding);
    }
}

void ConfigTableBase::ReportCell(int32_t line, const CellBinding& binding, const std::vector<FieldInfo>& fields,
                                 const std::string& cell, const std::string& reason, LoadIssues* issues) const {
    const FieldInfo& info = fields[static_cast<size_t>(binding.field)];
    if (issues) {
        issues->Add(line, "cell-shape",
                    "column " + std::to_string(binding.column + 1) + " (" + info.name + ", " + CellKindName(info.kind) +
                        "): \"" + cell + "\": " + reason);
        return;
    }
    CSVConverter::LogConvertError(info.kind, cell, reason + " (" + Where(line) + ", field " + info.name + ")");
}

std::string ConfigTableBase::KeyAgain(const std::string& key, int32_t firstLine) {
    return "key \"" + key + "\" again (first at line " + std::to_string(firstLine) + "); this row is dropped";
}

void ConfigTableBase::ReportKeyAgain(const std::string& key, int32_t line, LoadIssues* issues) const {
    if (issues) return;
    int32_t first = 0;
    for (size_t r = 0; r < datas.size() && !first; ++r)
        if (!datas[r].empty() && datas[r][0] == key) first = static_cast<int32_t>(r) + 2;
    engine::Log::Warn(Where(line) + ": key \"" + key + "\": [unique-keys] " + KeyAgain(key, first));
}

bool ConfigTableBase::Superseded(const std::vector<CellBinding>& bound, size_t index) {
    for (size_t j = index + 1; j < bound.size(); ++j)
        if (bound[j].field == bound[index].field) return true;
    return false;
}

}  // namespace game
