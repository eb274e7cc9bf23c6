/*
 * Runs the shared row rules over the loaded tables and logs what they find. LoadedTables gives the
 * rules the three calls they expect.
 */
#include "game/config/RowRules.h"

#include "engine/core/Log.h"
#include "game/config/DatabaseManager.h"

namespace game::row_rules {
namespace {

// The loaded tables as the row rules read them; findings go to the log.
class LoadedTables {
public:
    explicit LoadedTables(const DatabaseManager& tables) : mTables(tables) {}

    template <class T>
    const T* Table() const {
        // The manager still shares ownership after the temporary pointer is gone, so the result
        // stays valid until that table is replaced.
        return mTables.GetDatabase<T>().get();
    }
    template <class T>
    std::vector<std::pair<const typename T::RowType*, int32_t>> Rows() const {
        std::vector<std::pair<const typename T::RowType*, int32_t>> out;
        if (const T* table = Table<T>())
            for (size_t i = 0; i < table->listData.size(); ++i)
                out.emplace_back(table->listData[i].get(), i < table->listLines.size() ? table->listLines[i] : 0);
        return out;
    }
    template <class T>
    void Add(int32_t line, const std::string& rule, const std::string& message) {
        const T* table = Table<T>();
        if (!table) return;
        std::string key;
        const auto r = static_cast<size_t>(line - 2);
        if (line >= 2 && r < table->datas.size() && !table->datas[r].empty()) key = table->datas[r][0];
        engine::Log::Warn(table->Where(line) + (key.empty() ? "" : ": key \"" + key + "\"") + ": [" + rule + "] " +
                          message);
    }

private:
    const DatabaseManager& mTables;
};

}  // namespace

void LogLoadedRowFindings(const DatabaseManager& tables) {
    LoadedTables v(tables);
    GlobalTaskRows(v);
    ShipLevelRows(v);
}

}  // namespace game::row_rules
