#pragma once
// Bullets and hit sparks from pools keyed by the bullet kind's name (sparks:
// the name + "Spark"); an empty pool makes one from its template.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "game/core/NormalSingleton.h"
#include "game/exploration/BulletData.h"

namespace game {

class BulletManager : public NormalSingleton<BulletManager> {
public:
    static constexpr const char* BulletDir = "Prefabs/Level/Bullet/";
    static constexpr const char* SparkDir = "Prefabs/Level/Spark/";

    // An active bullet object named after its kind; none (logged) without a template.
    engine::GameObject* GetBullet(BulletType bulletType);
    // An active spark named after its pool key; none without a template.
    engine::GameObject* GetBulletSpark(BulletType bulletType);
    // Back to the pool named after the spark.
    void RecycleBulletSpark(engine::GameObject* go);
    // Switches the bullet off and parks it in the pool named after it.
    void RecycleBullet(engine::GameObject* go);

private:
    friend class NormalSingleton<BulletManager>;
    BulletManager() = default;
    // A new pooled object named after its pool, from its template; none without one.
    engine::GameObject* MakeNamed(const std::string& path, const std::string& name);

    // Templates by path, read once for the run; a missing one is kept as none,
    // so a kind without a spark is not looked for on every hit.
    std::unordered_map<std::string, std::shared_ptr<engine::PrefabAsset>> templates;
};

}  // namespace game
