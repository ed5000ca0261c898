#pragma once
// The scene of a document's building: the one graph that holds every floor's walls, ceilings,
// openings, furniture and stairs, lit by the sun. It forwards light-map progress from the
// lighting thread to the 3D bar and to the document's observers, hands the selection to the
// graph, and carries the class-wide switch that holds back the scene feed.

#include "Classes/3D/Containers/Scene.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class DirectionalLightSourceNode;
class InspectorScene;

class BuildingScene : public Scene {
    FW_OBJECT(BuildingScene, Scene)
public:
    // The sun: warm white from above along the diagonal.
    static constexpr float kSunColour[3] = {1.0f, 0.9f, 0.8f};
    static constexpr float kSunDirection[3] = {0.57735f, -0.57735f, 0.57735f};

    BuildingScene();
    ~BuildingScene() override;

    // Refused: a scene needs its document.
    BuildingScene* init();
    BuildingScene* initWithDocument(IModelDocument* document);

    // The class-wide frozen flag (main thread only): while set, the scene feed sends nothing and
    // discards what it collected.
    static void setFrozen(bool frozen);
    static bool isFrozen();

    void documentDidLoad(AccessorDoc* accessor) { (void)accessor; }
    void documentWillClose(AccessorDoc* accessor) override;

    DirectionalLightSourceNode* dayLightSource() const { return _dayLightSource; }
    void setGlobalLightIntensity_sceneIsLocked(float intensity, bool sceneIsLocked) override;
    // The inspector's preview of this graph (main thread; held weakly): it is redrawn with the
    // building and re-measures its objects when they change.
    void setInspectorScene(InspectorScene* scene);
    fw::Ref<InspectorScene> inspectorScene() const;
    void onSceneNeedsRedraw() override;
    // From inside rooms closed by walls (none has a virtual wall, no wall side, floor or ceiling
    // of them lets the eye through): the box of those rooms' floors and ceilings, and for every
    // door or window leading out of them the camera's frustum narrowed to the opening.
    bool VisibleRegion(const RenderContext& context, AABB& region, std::vector<pilFrustum<float>>& portals) override;
    void onObjectNodeModified(ObjectNode* node) override;

    // Lighting thread.
    void lightMapCalculationsDidStart() override;
    void lightMapCalculationsDidProceed(float progress) override;
    void lightMapCalculationsDidFinish() override;
    bool inLightmapCalculations() const { return _inLightmapCalculations.load(); }

    // The 3D bar's progress display; the bar says when it goes away (main thread).
    void setProgressDisplay(ILightMapProgressDisplay* display);
    void barGLControllerWillDealloc();

    // After the update graph applied a selection: its items' nodes, each once, go to the graph.
    void selectionDidChange(AccessorDoc& accessor);

    bool wantsToHighlightHoveredObjects() override { return true; }
    bool doGetIgnoreFE0Meshes() override { return true; }
    bool sceneFeedIsFrozen() override { return isFrozen(); }

private:
    // Performs the operation on the bar's display on the main thread, unless the bar is gone.
    void _toProgressDisplay(void (*operation)(ILightMapProgressDisplay&, float), float progress);
    // The document's light-map listeners hear the notice on the main thread.
    void _notifyDocument(void (*announce)(const fw::Object* document));

    DirectionalLightSourceNode* _dayLightSource = nullptr;
    std::unique_ptr<std::mutex> _progressIndicatorExistsMutex;
    bool _progressIndicatorExists = false;
    ILightMapProgressDisplay* _progressDisplay = nullptr;
    std::atomic<bool> _inLightmapCalculations{false};
    // The document the light-map notices go to, set once on the main thread: the lighting thread
    // reads it while the main thread may clear the scene's own document pointer.
    fw::WeakRef<fw::Object> _noticesDocument;
    mutable std::mutex _inspectorSceneMutex;  // the modification worker reads it too
    fw::WeakRef<InspectorScene> _inspectorScene;
    // The last answer whether the rooms' meshes let the eye through, until a mesh may have changed.
    uint64_t _seeThroughGeneration = ~uint64_t(0);
    std::vector<int32_t> _seeThroughRooms;
    bool _roomsSeeThrough = true;
};
