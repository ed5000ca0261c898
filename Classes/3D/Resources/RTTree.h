#pragma once
// The ray trees of the lights: the occluder silhouettes of a light's room, filed by the plan
// azimuth under which a point light sees them, or sorted by key for the sun; and the planes
// that bound the shadow volume of a box from a point or along a direction.

#include "Classes/3D/Scene/AABB.h"
#include "Classes/3D/Scene/Silhouette.h"
#include "Classes/Base/pilVector3D.h"

#include <array>
#include <vector>

class ObjectNode;

class RTTree {
public:
    virtual ~RTTree();
    virtual const SilhouetteList& GetSilhouettes() const { return silhouettes; }
    // Deletes every owned silhouette.
    void Clear();

protected:
    SilhouetteList silhouettes;
};

class RTDirectionalTree : public RTTree {
public:
    static void Build(RTDirectionalTree* tree, ObjectNode* scene, int roomId);
};

class RTOmniTree : public RTTree {
public:
    struct Bucket {
        std::vector<Silhouette*> items;  // not owning; reserved 20 and grown by 20
        int count = 0;
    };
    RTOmniTree();
    static void Build(RTOmniTree* tree, ObjectNode* scene, int roomId, const pilVector3D<float>& lightPosition);
    // Files one silhouette (the build's step for each of the scene's).
    void File(Silhouette* silhouette);
    const Bucket& GetBucket(int degree) const { return buckets[size_t(degree)]; }
    double GetLightX() const { return lightX; }
    double GetLightZ() const { return lightZ; }

private:
    void add(int degree, Silhouette* s);
    std::array<Bucket, 360> buckets;
    double lightX = 0, lightZ = 0;
};

class RTCircularSpotTree : public RTOmniTree {};
class RTRectangularSpotTree : public RTOmniTree {};

// A plane (nx, ny, nz, d); X is on its positive side when n . X + d >= 0.
struct OcclusionPlane {
    float nx = 0, ny = 0, nz = 0, d = 0;
};

// Append the planes bounding the shadow of the box; answer whether a silhouette edge was found.
bool GetOcclusionPlanesFromPoint(const AABB& box, const pilVector3D<float>& point, std::vector<OcclusionPlane>& planes);
bool GetOcclusionPlanesFromDirection(const AABB& box, const pilVector3D<float>& direction,
                                     std::vector<OcclusionPlane>& planes);
// Debug drawing of the same sides in immediate mode (GL context current).
bool DrawOcclusionSidesFromPoint(const AABB& box, const pilVector3D<float>& point);
bool DrawOcclusionSidesFromDirection(const AABB& box, const pilVector3D<float>& direction);
