#pragma once
// The hall's waypoint graph, on which visitors choose where to walk next, and
// the booth anchors, which hold the booth models, block the walk mesh and
// take taps.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

enum class EArea : int32_t { None = 0, Area1 = 1, Area2 = 2, Area3 = 3, BoothLink = 4 };

// One waypoint: its neighbours in the order the template names them.
class BoothPointData {
public:
    std::string _name;
    EArea _area = EArea::None;
    // Weak: the graph has cycles and the manager owns every waypoint.
    std::vector<std::pair<std::string, std::weak_ptr<BoothPointData>>> listPoint;
    // False for a name known only as someone's neighbour: never a stroll stop.
    bool isUnlock = false;
    glm::vec3 pos{0, 0, 0};

    explicit BoothPointData(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    // The booth index of Area1 to Area3, -1 for any other area.
    int32_t AreaIndex() const;
    EArea GetArea() const { return _area; }
    void SetArea(const std::string& tag);
    // Adds the neighbour, or replaces the one of the same name in its place.
    void SetPoint(const std::shared_ptr<BoothPointData>& data);

    // A random open neighbour other than the one the walker came from; at a
    // dead end the walker turns back, and with nowhere at all it is null.
    std::shared_ptr<BoothPointData> GetPoint(const BoothPointData* lastPoint, const BoothPointData* curPoint) const;
    // The neighbour of curPoint other than lastPoint nearest to the sale point.
    static std::shared_ptr<BoothPointData> GetToEndPoint(const BoothPointData& curPoint, int32_t areaIndex,
                                                         const BoothPointData* lastPoint);
    std::shared_ptr<BoothPointData> GetNearPoint(const BoothPointData& endPoint) const;
    // No neighbour is nearer to endPoint than this waypoint.
    bool CheckNearEnd(const glm::vec3& endPoint) const;

private:
    std::shared_ptr<BoothPointData> Nearest(const glm::vec3& to, float bound, const BoothPointData* except) const;
};

// A booth's anchor in the hall model: models are its children.
class BoothPoint : public engine::Behaviour {
public:
    glm::vec3 lastMosePos{0, 0, 0};
    int32_t index = 0;

    // The booth's collider cuts the walk mesh.
    void Start() override;
    void OnMouseDown();
    void OnMouseUp();
    void OnClick();
    // Destroys every child, the last first.
    void DestroyChild();
};

}  // namespace game
