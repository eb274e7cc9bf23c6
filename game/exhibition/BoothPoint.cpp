/*
 * Lets hall visitors pick their next waypoint and turns taps on a booth anchor into a request to
 * the exhibition manager. A waypoint holds its neighbours by name and weak pointer, so each search
 * locks an entry first and skips those that have expired. Strolling picks at random among open
 * neighbours, while heading for a goal picks the neighbour nearest to it. Distances are compared
 * squared throughout, which saves the root and means the bounds are squared too.
 */
#include "game/exhibition/BoothPoint.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/core/GameMgr.h"
#include "game/exhibition/ExhibitionMgr.h"

namespace game {

ENGINE_REGISTER(BoothPoint) {
    r.Method("OnMouseDown", &BoothPoint::OnMouseDown);
    r.Method("OnMouseUp", &BoothPoint::OnMouseUp);
}

// ---- waypoints ----

int32_t BoothPointData::AreaIndex() const {
    switch (_area) {
        case EArea::Area1: return 0;
        case EArea::Area2: return 1;
        case EArea::Area3: return 2;
        // BoothLink and None belong to no booth, so a caller must test for -1 before using the
        // result as an index.
        default: return -1;
    }
}

void BoothPointData::SetArea(const std::string& tag) {
    if (tag == "Booth1") _area = EArea::Area1;
    else if (tag == "Booth2") _area = EArea::Area2;
    else if (tag == "Booth3") _area = EArea::Area3;
    else if (tag == "BoothLink") _area = EArea::BoothLink;
    else _area = EArea::None;
}

void BoothPointData::SetPoint(const std::shared_ptr<BoothPointData>& data) {
    if (!data) return;
    for (auto& [name, p] : listPoint)
        if (name == data->_name) {
            p = data;
            return;
        }
    // New neighbours go to the end. Replacing in place above keeps the order, which decides ties
    // in Nearest and the way back in GetPoint.
    listPoint.emplace_back(data->_name, data);
}

std::shared_ptr<BoothPointData> BoothPointData::GetPoint(const BoothPointData* lastPoint,
                                                         const BoothPointData* curPoint) const {
    (void)curPoint;
    std::vector<std::shared_ptr<BoothPointData>> candidates;
    for (const auto& [name, weak] : listPoint)
        if (auto p = weak.lock(); p && p->isUnlock && (!lastPoint || name != lastPoint->_name))
            candidates.push_back(std::move(p));
    if (candidates.empty()) {
        // A dead end: back the way the walker came, when that is open.
        for (const auto& [name, weak] : listPoint)
            if (auto p = weak.lock(); p && p->isUnlock) return p;
        return nullptr;
    }
    // The list is not empty here, and the draw relies on Range leaving out its upper bound.
    return candidates[engine::Random::Range(0, static_cast<int32_t>(candidates.size()))];
}

std::shared_ptr<BoothPointData> BoothPointData::Nearest(const glm::vec3& to, float bound,
                                                        const BoothPointData* except) const {
    std::shared_ptr<BoothPointData> best;
    float bestDist = bound;
    for (const auto& [name, weak] : listPoint) {
        const std::shared_ptr<BoothPointData> p = weak.lock();
        if (!p || p.get() == except) continue;
        const glm::vec3 d = p->pos - to;
        const float dist = glm::dot(d, d);
        // The bound is a squared distance and the test is strict, so on a tie the earlier
        // neighbour stays. Null means that no neighbour lies inside the bound. Unlike GetPoint,
        // this does not look at isUnlock.
        if (dist < bestDist) {
            bestDist = dist;
            best = p;
        }
    }
    return best;
}

std::shared_ptr<BoothPointData> BoothPointData::GetToEndPoint(const BoothPointData& curPoint, int32_t areaIndex,
                                                              const BoothPointData* lastPoint) {
    const glm::vec3 target = ExhibitionMgr::Instance()->GetSalePoint(areaIndex);
    // 10000 is squared, so neighbours 100 units or more from the sale point are not found.
    return curPoint.Nearest(target, 10000, lastPoint);
}

std::shared_ptr<BoothPointData> BoothPointData::GetNearPoint(const BoothPointData& endPoint) const {
    return Nearest(endPoint.pos, 100000, nullptr);
}

bool BoothPointData::CheckNearEnd(const glm::vec3& endPoint) const {
    const glm::vec3 self = pos - endPoint;
    const float own = glm::dot(self, self);
    for (const auto& [name, weak] : listPoint) {
        const std::shared_ptr<BoothPointData> p = weak.lock();
        if (!p) continue;
        const glm::vec3 d = p->pos - endPoint;
        // A tie does not count as nearer: at a squared distance of 9 with the best neighbour also
        // at 9, the answer is still true. A waypoint without live neighbours is true as well.
        if (glm::dot(d, d) < own) return false;
    }
    return true;
}

// ---- booth anchors ----

void BoothPoint::Start() {
    if (auto* c = gameObject()->GetComponent<engine::Collider>()) engine::NavMesh::UpdateGraphs(c->bounds());
}

void BoothPoint::OnMouseDown() { lastMosePos = engine::Input::mousePosition(); }

void BoothPoint::OnMouseUp() {
    // A release over the interface belongs to the interface, not to the booth behind it.
    if (GameMgr::Instance()->IsMouseOverUIObject()) return;
    const glm::vec3 now = engine::Input::mousePosition();
    const glm::vec2 d(now.x - lastMosePos.x, now.y - lastMosePos.y);
    // A press that moved more than 5 units on the screen is a drag. A move of (3, 4) gives 25 and
    // still counts as a tap, while (4, 4) gives 32 and does not.
    if (glm::dot(d, d) > 25) return;
    OnClick();
}

void BoothPoint::OnClick() {
    ExhibitionMgr* mgr = ExhibitionMgr::Instance();
    if (mgr->IsClickAdd(index)) mgr->ClickShowExhibition(index);
}

void BoothPoint::DestroyChild() {
    // Removing a child shifts the later ones down, so counting backwards keeps the remaining
    // indices valid.
    for (int32_t i = transform()->childCount() - 1; i >= 0; --i)
        engine::Object::DestroyImmediate(transform()->GetChild(i)->gameObject());
}

}  // namespace game
