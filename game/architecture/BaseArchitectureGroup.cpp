/*
 * Turns rows of a district table into architecture objects under a group and ties each one to its
 * saved entry. A group's Init indexes the slots of the district on its own object before its table
 * is read, so they are known when the first architecture is bound. The technology and living
 * groups then register with the architecture manager and walk their table; a row without an entry
 * gets a new one first. The entry list of ArchitectureData and the object list of
 * ArchitectureManager are shared by the groups, and removal works on both.
 */
#include "game/architecture/BaseArchitectureGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/architecture/ArchitectureData.h"
#include "game/architecture/ArchitectureKinds.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/config/ConfigManager.h"

namespace game {

// ---- district ----

void BaseDistrict::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("mapUnit", mapUnit);
    v("bigMapCount", bigMapCount);
    v("bigMapInterval", bigMapInterval);
    v("littleMapCount", littleMapCount);
    v("littleMapInterval", littleMapInterval);
    v("bigMapWH", bigMapWH);
}

void BaseDistrict::Init() { GetOneDimension(); }

// The first half of a key is 0 and the second counts the children from 0, so the third child is
// (0, 2). The order of the children in the template therefore decides which slot a position means.
// Clearing first lets a second call rebuild the map.
void BaseDistrict::GetOneDimension() {
    dic.clear();
    int32_t i = 0;
    for (engine::Transform* child : transform()->Children())
        dic[{0, i++}] = engine::Ref<engine::GameObject>(child->gameObject());
}

void BaseDistrict::AddBuild(BaseArchitecture* architecture) {
    if (!architecture) return;
    // The casts drop any fraction: a pos of (0, 2) looks up key (0, 2), the third child.
    const std::pair<int32_t, int32_t> key{static_cast<int32_t>(architecture->pos.x),
                                          static_cast<int32_t>(architecture->pos.y)};
    auto it = dic.find(key);
    // An absent key and a reference that yields null end in the same fallback below.
    engine::GameObject* slot = it != dic.end() ? it->second.get() : nullptr;
    if (!slot) {
        engine::Log::Warn("BaseDistrict: " + gameObject()->name() + " has no slot (" + std::to_string(key.first) + ", " +
                          std::to_string(key.second) + ") for " + architecture->gameObject()->name());
        architecture->transform()->SetPosition(transform()->position());
        return;
    }
    architecture->transform()->SetPosition(slot->transform()->position());
}

// ---- groups ----

void BaseArchitectureGroup::Init() {
    district = engine::Ref<BaseDistrict>(gameObject()->GetComponent<BaseDistrict>());
    if (BaseDistrict* d = district.get()) d->Init();
}

BaseArchitecture* BaseArchitectureGroup::AddArchitecture(ArchitectureType type, engine::GameObject* go) {
    return AddArchitectureOfType(type, go);
}

engine::GameObject* BaseArchitectureGroup::NewArchitectureObject(const ArchitectureConfigData& row) {
    engine::GameObject* go = engine::GameObject::Create(row.englishName + std::to_string(row.id));
    go->transform()->SetParent(transform(), false);
    return go;
}

// The entry must not be null: its type, not the row's, picks the component, and it is read before
// the entry is moved away. The row is bound before the entry, the order BaseArchitecture asks for.
void BaseArchitectureGroup::ShowArchitecture(const std::shared_ptr<ArchitectureConfigData>& row,
                                             std::shared_ptr<ArchitectureInfo> entry) {
    engine::GameObject* go = NewArchitectureObject(*row);
    BaseArchitecture* architecture = AddArchitecture(entry->architectureType, go);
    if (!architecture) return;
    architecture->SetArchitectureData(row, district.get());
    architecture->SetArchitectureInfo(std::move(entry));
    ArchitectureManager::Instance()->architecturesGroup.emplace_back(go);
}

// The new entry joins the shared list at once, so the next lookup of the same type and id finds
// it. A position with fewer than two numbers leaves pos at its default.
std::shared_ptr<ArchitectureInfo> BaseArchitectureGroup::ArchitectureInfoAllot(const ArchitectureConfigData& row) {
    auto info = std::make_shared<ArchitectureInfo>();
    info->isComplete = true;
    info->level = -1;
    info->id = row.id;
    info->architectureType = static_cast<ArchitectureType>(row.architectureType);
    info->districtType = static_cast<DistrictType>(row.districtType);
    if (row.position.size() >= 2)
        info->pos = {static_cast<float>(row.position[0]), static_cast<float>(row.position[1])};
    ArchitectureData::Instance()->architectureInfos.push_back(info);
    return info;
}

void BaseArchitectureGroup::CreateArchitectureObj(const std::shared_ptr<ArchitectureConfigData>& row) {
    // One entry per type and id: without this test a second call would add a duplicate entry and a
    // second object.
    if (ArchitectureData::Instance()->GetArchitectureInfo(row->architectureType, row->id)) {
        engine::Log::Info("重复建造");
        return;
    }
    ShowArchitecture(row, ArchitectureInfoAllot(*row));
}

void BaseArchitectureGroup::CreateArchitectureDataObj(const std::vector<std::shared_ptr<ArchitectureConfigData>>& rows) {
    auto& all = ArchitectureManager::Instance()->allArchitectureConfigData;
    // Appended, not assigned, because the groups put their tables into the same list.
    all.insert(all.end(), rows.begin(), rows.end());
    for (const auto& row : rows) {
        if (auto entry = ArchitectureData::Instance()->GetArchitectureInfo(row->architectureType, row->id))
            ShowArchitecture(row, entry);
        else
            CreateArchitectureObj(row);
    }
}

// Without an entry nothing happens, not even to the object. The local shared pointer keeps the
// entry alive after it leaves the list.
void BaseArchitectureGroup::RemoveArchitectureObj(const ArchitectureConfigData& row) {
    auto& infos = ArchitectureData::Instance()->architectureInfos;
    auto entry = ArchitectureData::Instance()->GetArchitectureInfo(row.architectureType, row.id);
    if (!entry) return;
    infos.erase(std::find(infos.begin(), infos.end(), entry));
    ArchitectureManager* manager = ArchitectureManager::Instance();
    if (BaseArchitecture* architecture = manager->GetArchitectureData(row)) {
        engine::GameObject* go = architecture->gameObject();
        auto& list = manager->architecturesGroup;
        // The object leaves the manager's list before it is destroyed, so that the list holds no
        // reference to a dead object.
        list.erase(std::remove_if(list.begin(), list.end(), [go](const auto& r) { return r.get() == go; }), list.end());
        engine::Object::Destroy(go);
    }
    engine::Log::Info("删除一个建筑物");
}

void TechnologyDistrictGroup::Init() {
    BaseArchitectureGroup::Init();
    ArchitectureManager::Instance()->technologyDistrictGroup = engine::Ref<TechnologyDistrictGroup>(this);
    ReadXlsxData();
    // With no table the group stays registered but empty.
    if (configDatabase) CreateArchitectureDataObj(configDatabase->GetAllDataArray());
}

void TechnologyDistrictGroup::ReadXlsxData() {
    configDatabase = ConfigManager::Instance().GetDatabase<TechnologyDistrictConfigDatabase>();
}

// The same order as for the technology group: slots, registration, table, objects.
void LiveArchitectureGroup::Init() {
    BaseArchitectureGroup::Init();
    ArchitectureManager::Instance()->liveDistrictGroup = engine::Ref<LiveArchitectureGroup>(this);
    ReadXlsxData();
    if (configDatabase) CreateArchitectureDataObj(configDatabase->GetAllDataArray());
}

void LiveArchitectureGroup::ReadXlsxData() {
    configDatabase = ConfigManager::Instance().GetDatabase<LiveDistrictConfigDatabase>();
}

}  // namespace game
