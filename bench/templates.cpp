// Reading and instancing a large model template: every time from the file (a fresh model
// manager each round) against the tree the model manager keeps, 1,000 rounds each; the ratio
// is cached / cold.

#include "RatioReport.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/3D/Templates/TemplateSeams.h"
#include "Classes/Base/FilePathFolders.h"
#include "Platform/Core/Log.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace {

// Scene nodes that only keep their type, standing in for the scene graph's kinds.
class BenchKindNode : public ObjectNode {
public:
    explicit BenchKindNode(int t) : type(t) {}
    // Requires that the node was made with new, as every factory method below does.
    void Delete() override { delete this; }
    int GetType() const override { return type; }
    int type;
};

// Stands in for the real node factory while a Library lives. Each kind of node becomes a bare
// BenchKindNode, so the times leave out the building of real meshes and materials.
struct BenchKinds : ITemplateSceneNodes {
    ObjectNode* CreateMeshNode(int) override { return new BenchKindNode(5); }
    ObjectNode* CreateMaterialNode(LibDataMaterialMappings*, const QString&, MaterialConfig*, MConfig*) override
    {
        return new BenchKindNode(3);
    }
    ObjectNode* CreateNodeOfType(int t, int) override { return new BenchKindNode(t); }
    ObjectNode* CreateReflectionPlaneNode(const pilVector3D<float>&, float) override { return new BenchKindNode(11); }
    ObjectNode* CreateRootNode(int t) override { return new BenchKindNode(t); }
    // The node is ignored: all nodes share this one object, so what is written for one is seen by
    // the next. The pointer is good only as long as this factory.
    TemplateInstanceAttributes* InstanceAttributes(ObjectNode*) override { return &attributes; }
    void SetObjectRootFlag(ObjectNode*) override {}
    TemplateInstanceAttributes attributes;
};

// A row of kitchen cabinets: attributes, sets, a repeater of carcasses with optional doors,
// shelves in a mesh list, an extruded plinth, turned knobs and an included handle.
QString cabinetRow()
{
    // With the defaults a unit is 360 / 6 = 60 wide and i runs from 0 to 5: cabinets 1, 3 and 5
    // include the handle, 0, 2 and 4 get a turned knob. In this raw string a closing parenthesis
    // directly before a quote ends the literal, so no attribute value may end in one.
    return R"(<model>
<attributes>
  <attribute name="width" defaultvalue="360" min="60" max="600"/>
  <attribute name="depth" defaultvalue="60" min="30" max="90"/>
  <attribute name="height" defaultvalue="90" min="60" max="120"/>
  <attribute name="units" defaultvalue="6" min="1" max="10"/>
  <attribute name="doors" defaultvalue="1" min="0" max="1"/>
  <attribute name="shelves" defaultvalue="3" min="0" max="6"/>
</attributes>
<editor><slider name="width"/><slider name="depth"/><checkbox name="doors"/></editor>
<data>
  <set name="unitWidth" value="width/units"/>
  <setmax name="plinth" value="8,height/12"/>
  <material name="Carcass" ref="12"/>
  <extruder pos="0;0;2">
    <vertices/><vertex pos="0;0;0"/><vertex pos="width;0;0"/><vertex pos="width;0;depth-6"/><vertex pos="0;0;depth-6"/>
    <path/><vertex pos="0;0;0"/><vertex pos="0;plinth;0"/>
  </extruder>
  <repeater counter="i" from="0" to="units-1">
    <cube pos="i*unitWidth;plinth;0" size="unitWidth;height-plinth;depth"/>
    <meshlist pos="i*unitWidth;plinth;0">
      <repeated_cube_entry pos="2;10;2" size="unitWidth-4;2;depth-4" count="shelves" step="0;(height-plinth)/(shelves+1);0"/>
    </meshlist>
    <ifequal value1="doors" value2="1">
      <roundcuboid pos="i*unitWidth+0.5;plinth+0.5;depth" size="unitWidth-1;height-plinth-1;2" radius="0.5" resolution="4"/>
      <ifodd value="i">
        <object path="Models:handle.xml" pos="i*unitWidth+4;height-12;depth+2"><value name="length" value="12"/></object>
      </ifodd>
      <ifeven value="i">
        <lathe pos="i*unitWidth+unitWidth-5;height-10;depth+2" size="1;1;1" res="16">
          <vertex pos="0;0;0"/><vertex pos="1;0.5;0"/><vertex pos="1.5;1.5;0"/><vertex pos="0;2;0"/>
        </lathe>
      </ifeven>
    </ifequal>
  </repeater>
  <cylinder pos="0;height;0" size="width;3;depth" res="24"/>
  <light type="circular" pos="width/2;height+30;depth/2" radius="10"/>
</data>
</model>)";
}

QString handle()
{
    // The row includes this by the path Models:handle.xml and passes length 12 in place of the
    // default 10.
    return R"(<model><attributes><attribute name="length" defaultvalue="10"/></attributes><data>
<cylinder size="1;length;1" res="12"/><anchor name="grip" pos="0;length/2;0"/></data></model>)";
}

struct Library {
    QTemporaryDir dir;
    fw::LogCapture quiet;
    BenchKinds kinds;
    // Declared after kinds because it holds its address: members are destroyed in reverse order,
    // so the scope ends while the factory still exists.
    fw::Seam<ITemplateSceneNodes>::Scope scope{&kinds};
    Library()
    {
        write("row.xml", cabinetRow());
        write("handle.xml", handle());
        const QString path = dir.path() + "/";
        // The lambda holds its own copy of the path, since the local is gone once the constructor
        // returns.
        FilePathFolders::setModelPath([path] { return path; });
    }
    // Runs before the members are destroyed, so the model path is reset before the temporary
    // folder is removed.
    ~Library() { FilePathFolders::reset(); }
    void write(const QString& name, const QString& text)
    {
        // The file object closes at the end of this method, which flushes the text to disk before
        // any template is read.
        QFile f(dir.path() + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    }
};

// Builds the row through the given manager, whose state decides whether this is a cold or a cached
// run. No arguments are set here. The result may be null; otherwise the caller must Delete() it.
ObjectNode* instance(ModelManager& manager)
{
    ODPInstanceRequest request;
    request.manager = &manager;
    return ODPUtils::objFromIncompletePath("Models:row.xml", request);
}

void BM_Cold_ReadAndInstance(benchmark::State& state)
{
    Library lib;
    for (auto _ : state) {
        // Made anew inside the loop, so no tree is carried over from the round before; its
        // construction and destruction are timed too.
        ModelManager manager;
        ObjectNode* node = instance(manager);
        if (!node) {
            state.SkipWithError("no instance");
            return;
        }
        // Deleting is part of the round here and in the cached benchmark, so it weighs on both
        // sides of the ratio.
        node->Delete();
    }
}

void BM_Cached_ReadAndInstance(benchmark::State& state)
{
    Library lib;
    ModelManager manager;
    // Reads the row before timing starts, so that the loop finds its tree already kept by the
    // manager.
    if (!manager.GetTemplateRootNode("Models:row.xml", nullptr)) {
        state.SkipWithError("template not read");
        return;
    }
    for (auto _ : state) {
        ObjectNode* node = instance(manager);
        if (!node) {
            state.SkipWithError("no instance");
            return;
        }
        node->Delete();
    }
}

// Updating an existing instance in place with changed arguments.
void BM_Cached_UpdateInPlace(benchmark::State& state)
{
    Library lib;
    ModelManager manager;
    // The instance to be updated is built once, outside the timing, which also makes the manager
    // read the template.
    ObjectNode* node = instance(manager);
    if (!node) {
        state.SkipWithError("no instance");
        return;
    }
    auto args = fw::Dictionary::create();
    int i = 0;
    for (auto _ : state) {
        // Widths cycle through 300, 310, 320, 330 and 340, within the template's 60 to 600. Each
        // round differs from the one before, for example i = 7 gives 320 after 310, so there is
        // always a change to apply.
        args->setObject(300 + (i++ % 5) * 10, "width");
        ODPInstanceRequest request;
        request.manager = &manager;
        request.arguments = args.get();
        // Naming the existing node is what sets this request apart from the one in instance(),
        // which leaves it unset.
        request.objectNode = node;
        benchmark::DoNotOptimize(ODPUtils::objFromIncompletePath("Models:row.xml", request));
    }
    node->Delete();
}

}  // namespace

// The name before the slash is the one main pairs up for the ratios, so the two must be changed
// together. The fixed count gives all three benchmarks the same number of rounds.
BENCHMARK(BM_Cold_ReadAndInstance)->Name("Cold/row")->Iterations(1000);
BENCHMARK(BM_Cached_ReadAndInstance)->Name("Cached/row")->Iterations(1000);
BENCHMARK(BM_Cached_UpdateInPlace)->Name("Update/row")->Iterations(1000);

int main(int argc, char** argv)
{
    // Each pair gives the numerator first; both warm cases are set against the same cold one.
    return bench::runWithRatios(argc, argv, {{"Cached", "Cold"}, {"Update", "Cold"}});
}
