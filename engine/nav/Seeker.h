#pragma once
// Path requests answered on a later frame, for walkers that steer by hand.
//
//   seeker->StartPath(from, to, [this](std::shared_ptr<Path> p) { OnPathComplete(p); });
//
// The answer comes in the navigation step of the next frame (never inside
// StartPath). A new request on the same seeker drops the one still pending,
// whose callback is then never called; so does disabling the seeker.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Path {
public:
    std::vector<glm::vec3> vectorPath;  // at least two points (start and end) unless error
    bool error = false;
    std::string errorLog;
    glm::vec3 originalStartPoint{0.0f};  // as requested, before snapping to the mesh
    glm::vec3 originalEndPoint{0.0f};
    glm::vec3 startPoint{0.0f};  // snapped
    glm::vec3 endPoint{0.0f};
    bool partial = false;  // the end could not be reached; the path ends as near as it can

    bool IsDone() const { return mDone; }
    float GetTotalLength() const;
    // Owners that keep the path; for bookkeeping only (memory is shared).
    void Claim(const void* owner);
    void Release(const void* owner);
    int32_t claimCount() const { return static_cast<int32_t>(mClaims.size()); }

private:
    friend class Seeker;
    bool mDone = false;
    std::vector<const void*> mClaims;
};

using PathCallback = std::function<void(std::shared_ptr<Path>)>;

class Seeker : public Behaviour {
public:
    std::shared_ptr<Path> StartPath(const glm::vec3& start, const glm::vec3& end, PathCallback callback = {});
    // False while a request waits for its answer.
    bool IsDone() const { return !mPending; }
    const std::shared_ptr<Path>& GetCurrentPath() const { return mCurrent; }
    void CancelCurrentPathRequest();

    void OnDisable() override;

    // Answers the pending request when it is from an earlier frame (the navigation system calls it).
    bool Answer(int32_t frame);

private:
    std::shared_ptr<Path> mPending, mCurrent;
    PathCallback mCallback;
    int32_t mFrame = 0;
};

// Reshapes the paths of a Seeker on the same object before they are handed
// over. OffsetSimple pushes each inner corner `offset` away from the corner
// it turns around (as far as the mesh allows), so walkers keep clear of
// booth and wall corners.
class PathSmoother : public Behaviour {
public:
    enum class SmoothType { None = 0, OffsetSimple = 1 };
    SmoothType smoothType = SmoothType::OffsetSimple;
    float offset = 0.2f;

    void Apply(Path& path) const;
    void VisitFields(Visitor& v) override;
};

}  // namespace engine
