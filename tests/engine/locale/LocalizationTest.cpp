#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/locale/LocalizationManager.h"

using engine::LocalizationManager;

TEST(Localization, TakesOnlyTheEnginesLanguageNames) {
    engine::Statics::ResetAll();
    engine::Log::ClearLines();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "");
    EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("Chinese"));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Chinese");
    for (const char* bad : {"chinese", "zh-CN", "", "Klingon"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(LocalizationManager::SetCurrentLanguage(bad));
        EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Chinese");
        EXPECT_TRUE(engine::Log::Contains("\"" + std::string(bad) + "\" is not a language name"));
    }
    engine::Statics::ResetAll();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "");
}
