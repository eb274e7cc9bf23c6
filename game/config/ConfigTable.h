#pragma once
// The table template that all 85 config tables follow: read the enciphered text
// resource, decipher it, parse header and rows, bind each column to the row
// record's field of the same name, and index the rows by their first cell.
//
// Rows are shared: every lookup hands out the row itself. A reload builds new
// rows and refills the table's own list in place; rows, arrays and copies that
// readers took earlier keep the old rows.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "game/config/CSVConverter.h"
#include "game/config/ConfigSchema.h"
#include "game/config/ExcelConverter.h"

namespace game {

class IDatabase {
public:
    virtual ~IDatabase() = default;
    virtual uint32_t TypeID() const = 0;
    // The resource name of the table's text: "Config/" followed by DATA_PATH.
    virtual std::string DataPath() const = 0;
    // (Re)reads the table's text and refills its rows.
    virtual void Load() = 0;
};

// A problem found while loading a table in checking mode.
struct LoadIssue {
    int32_t line;  // 1-based line of the table text; 0 for the whole table
    std::string rule;
    std::string message;
};

// Collects problems instead of stopping at the first: used by the table tool.
struct LoadIssues {
    // Also report cells whose value does not survive the trip into the field
    // (a fraction in an integer, an unknown member of a record, ...).
    bool strict = true;
    std::vector<LoadIssue> items;
    void Add(int32_t line, std::string rule, std::string message) {
        items.push_back({line, std::move(rule), std::move(message)});
    }
};

class ConfigTableBase : public IDatabase {
public:
    // The table class's name and its DATA_PATH.
    virtual const char* ClassName() const = 0;
    virtual const char* FileName() const = 0;
    // The row record's fields in declared order; the first is the key column.
    virtual const std::vector<FieldInfo>& Fields() const = 0;
    virtual int32_t GetCount() const = 0;

    std::string DataPath() const override;
    // Throws ConfigError when the resource is missing, a header cell has no
    // label and field name, or a row is longer than the header.
    void Load() override;
    // Parses and binds a plain table text. Without `issues` failures throw as in
    // Load; with it, every problem is recorded there and loading goes on.
    void LoadPlainText(const std::string& plain, LoadIssues* issues = nullptr);
    // Reads the text of the table's resource as Load does once it has it: the
    // same refusals (ConfigError) and log lines. True when the text was stored
    // plain rather than enciphered. The table tool checks what it enciphers so.
    bool LoadResourceText(const std::string& text);
    // The table text of a resource text: deciphered, or the text itself when
    // it is stored plain (`storedPlain`). Throws ConfigError when it is empty,
    // or neither deciphers nor is a table text.
    std::string ResourcePlainText(const std::string& text, bool& storedPlain) const;

    // "<class> (<resource>) line <n>": how errors name a place in the table.
    std::string Where(int32_t line = 0) const;
    // What an empty line between rows, or a line end after the last, makes.
    static constexpr const char* kEmptyRow =
        "an empty line makes a row keyed by the empty text (no line end after the last row)";
    // The finding of a row whose key came before, at `firstLine`.
    static std::string KeyAgain(const std::string& key, int32_t firstLine);

    // The rows of the last load as cell texts, and its header.
    std::vector<std::vector<std::string>> datas;
    std::vector<ExcelConverter::Head> heads;

protected:
    struct CellBinding {
        int32_t column;
        int32_t field;
        bool failed = false;
        bool wide = false;  // holds an integer beyond 32 bits, inside an array or record
    };

    virtual void ClearRows() = 0;
    virtual void Serialization(LoadIssues* issues) = 0;

    // Column index to field index (-1 for a column that names no field).
    std::vector<int32_t> ColumnFields(const std::vector<FieldInfo>& fields) const;
    // False (or a ConfigError without `issues`) when the row is longer than the
    // header; a shorter row is logged (or recorded) and loads.
    bool CheckRowLength(const std::vector<std::string>& cells, int32_t line, LoadIssues* issues) const;
    // The row's cells as a JSON object keyed by field name; cells the JSON
    // reader rejects are reported and left out.
    void CellsToJson(const std::vector<std::string>& cells, const std::vector<int32_t>& columnFields,
                     const std::vector<FieldInfo>& fields, engine::Json& obj, std::vector<CellBinding>& bound,
                     int32_t line, LoadIssues* issues) const;
    void ReportCell(int32_t line, const CellBinding& binding, const std::vector<FieldInfo>& fields,
                    const std::string& cell, const std::string& reason, LoadIssues* issues) const;
    // A row whose key an earlier row has: logged once by the game's load
    // (table, line, key); the validator reports it from its own key check.
    void ReportKeyAgain(const std::string& key, int32_t line, LoadIssues* issues) const;
    // Whether a later column writes the same field.
    static bool Superseded(const std::vector<CellBinding>& bound, size_t index);

private:
    void LogStoredPlain() const;

    // The resource text that `datas` and `heads` were cut from by the last
    // Load, so that reloading an unchanged text (what managers do before
    // they read) rebuilds the rows from those cells instead of deciphering
    // and cutting it again.
    struct Source {
        size_t size = 0;
        size_t hash = 0;
        bool plain = false;  // stored as plain text, not enciphered
        bool operator==(const Source&) const = default;
    };
    std::optional<Source> mCellsFrom;
};

template <class Row>
class ConfigDatabase : public ConfigTableBase {
public:
    using RowType = Row;
    using RowPtr = std::shared_ptr<Row>;

    const std::vector<FieldInfo>& Fields() const override { return RowFields<Row>(); }

    // The row whose first cell is exactly `key` (case-sensitive), or null.
    RowPtr GetDataByKey(const std::string& key) const {
        auto it = dicData.find(key);
        return it == dicData.end() ? nullptr : it->second;
    }
    // JSON text of the row with that key ("null" when there is none).
    std::string GetJsonStringByKey(const std::string& key) const {
        auto row = GetDataByKey(key);
        return row ? engine::WriteFields(*row).dump() : "null";
    }
    // Keeps a copy of the rows in `content` and returns their JSON text.
    std::string GetAllJsonString() {
        content = listData;
        engine::Json all = engine::Json::array();
        for (const auto& row : content) all.push_back(engine::WriteFields(*row));
        return all.dump();
    }
    int32_t GetCount() const override { return static_cast<int32_t>(listData.size()); }
    // The table's own list: a reload refills it.
    const std::vector<RowPtr>& GetAllDataList() const { return listData; }
    // A new array of the rows in file order; the rows are shared.
    std::vector<RowPtr> GetAllDataArray() const { return listData; }
    // The first row in file order for which `match` holds, or null.
    RowPtr GetConfigData(const std::function<bool(const Row&)>& match) const {
        for (const auto& row : listData)
            if (match(*row)) return row;
        return nullptr;
    }
    // A row drawn uniformly from the engine's random source; null for an empty table.
    RowPtr GetRandomConfigData() const {
        if (listData.empty()) return nullptr;
        return listData[static_cast<size_t>(engine::Random::Range(0, GetCount()))];
    }

    std::unordered_map<std::string, RowPtr> dicData;
    std::vector<RowPtr> listData;
    // The line of each row of listData.
    std::vector<int32_t> listLines;
    std::vector<RowPtr> content;

protected:
    void ClearRows() override {
        dicData.clear();
        listData.clear();
        listLines.clear();
    }

    void Serialization(LoadIssues* issues) override {
        const auto& fields = RowFields<Row>();
        std::vector<int32_t> columnFields = ColumnFields(fields);
        engine::Json obj;
        std::vector<CellBinding> bound;
        dicData.reserve(datas.size());
        listData.reserve(datas.size());
        for (size_t r = 0; r < datas.size(); ++r) {
            const auto& cells = datas[r];
            int32_t line = static_cast<int32_t>(r) + 2;
            if (!CheckRowLength(cells, line, issues)) continue;
            auto row = std::make_shared<Row>();
            CellsToJson(cells, columnFields, fields, obj, bound, line, issues);
            ReadRow(*row, obj, bound, cells, fields, line, issues);
            if (issues && issues->strict) CheckShapes(*row, obj, bound, cells, fields, line, issues);
            // The first row with a key wins; a later one is dropped.
            if (dicData.emplace(cells[0], row).second) {
                listData.push_back(std::move(row));
                listLines.push_back(line);
            } else {
                ReportKeyAgain(cells[0], line, issues);
            }
        }
    }

private:
    void ReadRow(Row& row, engine::Json& obj, std::vector<CellBinding>& bound, const std::vector<std::string>& cells,
                 const std::vector<FieldInfo>& fields, int32_t line, LoadIssues* issues) const {
        engine::Visitor v(engine::Visitor::Mode::Read, obj);
        row.VisitFields(v);
        bool anyWide = false;
        for (const auto& b : bound) anyWide = anyWide || b.wide;
        if (v.Ok() && !anyWide) return;
        // Some cell does not fit its field, or may have wrapped: bind cell by
        // cell so that only the failing fields keep their defaults, and name
        // each failing cell.
        row = Row{};
        for (size_t i = 0; i < bound.size(); ++i) {
            if (Superseded(bound, i)) continue;
            const std::string& name = fields[static_cast<size_t>(bound[i].field)].name;
            engine::Json one = engine::Json::object();
            one[name] = obj[name];
            Row probe{};
            auto errors = engine::ReadFields(one, probe);
            if (errors.empty() && bound[i].wide && !IntegersKept(engine::WriteFields(probe)[name], one[name]))
                errors.push_back(kBeyondInt32);
            if (errors.empty()) {
                engine::ReadFields(one, row);
            } else {
                bound[i].failed = true;
                ReportCell(line, bound[i], fields, cells[static_cast<size_t>(bound[i].column)], errors.front(), issues);
            }
        }
    }

    void CheckShapes(Row& row, engine::Json& obj, const std::vector<CellBinding>& bound,
                     const std::vector<std::string>& cells, const std::vector<FieldInfo>& fields, int32_t line,
                     LoadIssues* issues) const {
        engine::Json written = engine::WriteFields(row);
        for (size_t i = 0; i < bound.size(); ++i) {
            const auto& field = fields[static_cast<size_t>(bound[i].field)];
            if (bound[i].failed || field.kind == CellKind::Text || Superseded(bound, i)) continue;
            if (!CoversValue(written[field.name], obj[field.name]))
                ReportCell(line, bound[i], fields, cells[static_cast<size_t>(bound[i].column)],
                           "read back as " + written[field.name].dump(), issues);
        }
    }
};

}  // namespace game
