#pragma once
// Build-time names of the task tooling; nothing at run time reads them.

#include <string>

namespace game {

class EditorPrefsTable {
public:
    static inline const std::string ScriptTemplateFolder = "Assets/Core/TaskKit/Template/";
    static inline const std::string Script_TaskContent_Folder = "Scripts.Tasks.TaskContents";
    static inline const std::string Script_TaskPoint_Folder = "Scripts.Tasks.TaskPoints";
};

}  // namespace game
