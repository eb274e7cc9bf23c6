/*
 * Shows or hides a group of scene figures by the state of a district and drives their idle loop.
 * Init scans the unlock records and either hides the group or hands over to InitPerson, which
 * equips the children and loads the table of lines. After that each figure runs on its own timer:
 * Update picks the next state, SetAni plays it and now and then asks the manager for a line, and
 * ShowTalk puts that line in a bubble.
 */
#include "game/exhibition/StrangerPersonMgr.h"

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/config/ConfigManager.h"
#include "game/exhibition/ExhibitionHeaders.h"

namespace game {

ENGINE_REGISTER_CLASS(StrangerPerson);

namespace {
engine::Transform* Strangers() {
    engine::GameObject* go = engine::GameObject::Find("TempCoustomer");
    return go ? go->transform() : nullptr;
}
}  // namespace

// The string serves twice, as the Animator state to play and as the key compared with a row's
// anitype, so a change here affects both.
const char* StrangerAniName(StrangerAniType type) {
    switch (type) {
        case StrangerAniType::stand: return "stand";
        case StrangerAniType::stand1: return "stand1";
        case StrangerAniType::happy: return "happy";
        case StrangerAniType::happy1: return "happy1";
    }
    return "";
}

void StrangerPersonMgr::Init() {
    isInit = true;
    for (const auto& info : UnlockDistrictData::Instance()->UnlockDistrictInfos) {
        if (info.id != 8) continue;
        // A status above 1 counts as open. A lower one, or no record for the district at all, ends
        // in hiding the group below.
        if (info.status > 1) {
            InitPerson();
            return;
        }
        break;
    }
    if (engine::Transform* group = Strangers())
        for (engine::Transform* child : group->Children()) child->gameObject()->SetActive(false);
}

void StrangerPersonMgr::InitPerson() {
    if (engine::Transform* group = Strangers()) {
        int32_t i = 0;
        for (engine::Transform* child : group->Children()) {
            engine::GameObject* go = child->gameObject();
            go->SetActive(true);
            // A child that already has the component keeps its role and timer on a repeated call.
            // The index still advances for it, so role ids stay tied to child order.
            if (!go->GetComponent<StrangerPerson>()) {
                auto* person = go->AddComponent<StrangerPerson>();
                person->RoleId = i + 1;
                person->targetTime = static_cast<float>(engine::Random::Range(5, 15));
                person->Init();
            }
            ++i;
        }
    }
    mStrangerDataList.clear();
    if (auto table = ConfigManager::Instance().GetDatabase<StrangerPersonConfigDatabase>())
        mStrangerDataList = table->GetAllDataArray();
}

std::string StrangerPersonMgr::RanadomWord(int32_t roleId, StrangerAniType mtype) const {
    for (const auto& row : mStrangerDataList) {
        // The first row that matches both role and animation decides; later matches are not looked
        // at, even when this one has no lines.
        if (!row || row->roleId != roleId || row->anitype != StrangerAniName(mtype)) continue;
        if (row->talkArray.empty()) return {};
        // Range leaves out its upper bound, so the size itself is a valid limit: three lines give
        // index 0, 1 or 2.
        return row->talkArray[engine::Random::Range(0, static_cast<int32_t>(row->talkArray.size()))];
    }
    return {};
}

// ---- a figure ----

void StrangerPerson::Init() {
    mStrangTyoe = StrangerAniType::stand;
    engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    ani = engine::Ref<engine::Animator>(first ? first->gameObject()->GetComponent<engine::Animator>() : nullptr);
}

void StrangerPerson::Update() {
    tempTime += engine::Time::deltaTime();
    if (tempTime <= targetTime) return;
    tempTime = 0;
    targetTime = static_cast<float>(engine::Random::Range(5, 15));
    // The states run stand, stand1, happy, happy1 and then back to stand1, so stand is used just
    // once, as the starting pose.
    switch (mStrangTyoe) {
        case StrangerAniType::stand:
        case StrangerAniType::happy1: SetAni(StrangerAniType::stand1); break;
        case StrangerAniType::stand1: SetAni(StrangerAniType::happy); break;
        case StrangerAniType::happy: SetAni(StrangerAniType::happy1); break;
    }
}

void StrangerPerson::SetAni(StrangerAniType mtype) {
    if (mtype == mStrangTyoe) return;
    mStrangTyoe = mtype;
    if (engine::Animator* a = ani.get()) a->Play(StrangerAniName(mtype));
    // The draw is 0 to 9 and 0, 1 and 2 pass, so about three changes in ten come with a line,
    // shown for 3 s.
    if (engine::Random::Range(0, 10) <= 2) ShowTalk(StrangerPersonMgr::Instance()->RanadomWord(RoleId, mtype), 3);
}

void StrangerPerson::ShowTalk(const std::string& str, float timeInterval) {
    ShopErTalk* t = ShopErTalk::ShowOver(talkItem, transform());
    if (!t) return;
    t->transform()->SetLocalScale({0.7f, 0.7f, 0.7f});
    t->SetWord(str, timeInterval);
}

}  // namespace game
