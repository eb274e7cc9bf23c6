/*
 * Hands out bullets and sparks and takes them back through PoolManager. PoolKey turns a kind into
 * a key, and that one string serves as pool name, template file name and object name. Recycling
 * reads the key back from the object's name, so a pooled object must not be renamed while it is in
 * use.
 */
#include "game/exploration/BulletManager.h"

#include <array>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/PoolManager.h"

namespace game {

const char* BulletTypeName(BulletType type) {
    switch (type) {
        case BulletType::ShipBullet1: return "ShipBullet1";
        case BulletType::ShipBullet1AddAttack: return "ShipBullet1AddAttack";
        case BulletType::BoomBullet: return "BoomBullet";
        case BulletType::ElectricEelBullet: return "ElectricEelBullet";
        case BulletType::FireBrainBullet: return "FireBrainBullet";
        case BulletType::SillyWaveBullet: return "SillyWaveBullet";
        case BulletType::WeaponBullet2: return "WeaponBullet2";
    }
    // Reached only for a value outside the enum; the switch has no default.
    return "";
}

namespace {

// The pool keys of a kind's bullets and of its sparks, made once: a fight
// takes bullets and sparks by the hundred a second.
const std::string& PoolKey(BulletType type, bool spark) {
    // Counts up to WeaponBullet2, the highest value, so 7 kinds; a kind added after it must move
    // this bound, or it gets the unknown key.
    constexpr size_t kinds = static_cast<size_t>(BulletType::WeaponBullet2) + 1;
    static const auto keys = [] {
        std::array<std::array<std::string, 2>, kinds> k;
        for (size_t i = 0; i < kinds; ++i) {
            k[i][0] = BulletTypeName(static_cast<BulletType>(i));
            k[i][1] = k[i][0] + "Spark";
        }
        return k;
    }();
    static const std::array<std::string, 2> unknown{"", "Spark"};
    const auto i = static_cast<size_t>(type);
    // A negative type becomes a huge size_t and so lands in the unknown pair too.
    return i < kinds ? keys[i][spark ? 1 : 0] : unknown[spark ? 1 : 0];
}

}  // namespace

engine::GameObject* BulletManager::MakeNamed(const std::string& path, const std::string& name) {
    auto it = templates.find(path);
    if (it == templates.end()) it = templates.emplace(path, engine::Resources::Load<engine::PrefabAsset>(path)).first;
    const std::shared_ptr<engine::PrefabAsset>& asset = it->second;
    if (!asset || !asset->prefab) return nullptr;
    engine::GameObject* go = engine::Instantiate(*asset->prefab);
    if (go) go->SetName(name);
    return go;
}

engine::GameObject* BulletManager::GetBullet(BulletType bulletType) {
    const std::string& key = PoolKey(bulletType, false);
    // The lambda may hold the key by reference because PoolKey returns strings kept in statics.
    return PoolManager::Instance()->GetItem(key, [this, &key] {
        engine::GameObject* go = MakeNamed(BulletDir + key, key);
        if (!go) engine::Log::Error("BulletManager: the bullet template \"" + std::string(BulletDir) + key + "\" cannot be loaded");
        return go;
    });
}

engine::GameObject* BulletManager::GetBulletSpark(BulletType bulletType) {
    const std::string& key = PoolKey(bulletType, true);
    // BoomBullet gives the key "BoomBulletSpark" and the path
    // "Prefabs/Level/Spark/BoomBulletSpark". A missing spark template is not logged, unlike a
    // bullet's.
    return PoolManager::Instance()->GetItem(key, [this, &key] { return MakeNamed(SparkDir + key, key); });
}

void BulletManager::RecycleBulletSpark(engine::GameObject* go) {
    if (go) PoolManager::Instance()->PushItem(go->name(), go, 0);
}

void BulletManager::RecycleBullet(engine::GameObject* go) {
    if (!go) return;
    go->SetActive(false);
    PoolManager::Instance()->PushItem(go->name(), go, 0);
}

}  // namespace game
