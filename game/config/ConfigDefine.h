#pragma once
// Where config tables are found, and the authoring templates' names.

#include <cstdint>

namespace game {

// The two places a table text can come from; every table of the game loads from Resources.
enum class EnumConfigLoadType : int32_t { Streaming = 0, Resources = 1 };

struct ConfigDefine {
    // Resource folder of the tables: "Config/" followed by a table's DATA_PATH.
    static constexpr const char* GetResourcesConfigOutPath = "Config/";

    static constexpr const char* TEMPLATE_IDATABASE_PATH = "Template/Config/Template_IDatabase";
    static constexpr const char* TEMPLATE_DATACLASS_PATH = "Template/Config/Template_DataClass";
    static constexpr const char* TEMPLATE_DATABASE_STREAMING_PATH = "Template/Config/Template_StreamingDatabase";
    static constexpr const char* TEMPLATE_DATABASE_RESOURCES_PATH = "Template/Config/Template_ResourcesDatabase";
    static constexpr const char* TEMPLATE_DATABASE_MANAGER_PATH = "Template/Config/Template_DatabaseManager";
};

}  // namespace game
