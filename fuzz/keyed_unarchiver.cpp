// Keyed archives: any input decodes or fails cleanly, through a small graph of classes
// that use every kind of decode.
#include "Platform/Archive/Coding.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

namespace {

class FuzzNode : public fw::Object, public fw::Coding {
    FW_OBJECT(FuzzNode, fw::Object)
public:
    fw::Object* parent = nullptr;  // back link, not retained
    fw::Ref<fw::Array> children;
    fw::Ref<fw::Dictionary> table;
    QString name;
    QByteArray data;
    qint32 cardinal = 0;
    qint64 count = 0;
    bool flag = false;
    double height = 0;
    fw::Point origin;
    fw::Rect frame;

    void encodeWithCoder(fw::KeyedArchiver& c) override
    {
        c.encodeObject(parent, "_parent");
        c.encodeObject(children, "_children");
        c.encodeObject(table, "_table");
        c.encodeObject(name, "_name");
        c.encodeData(data, "propertiesData");
        c.encodeInt32(cardinal, "_cardinal");
        c.encodeInt64(count, "_count");
        c.encodeBool(flag, "_flag");
        c.encodeDouble(height, "_height");
        c.encodePoint(origin, "_origin");
        c.encodeRect(frame, "_frame");
    }
    bool initWithCoder(fw::KeyedUnarchiver& c) override
    {
        parent = c.decodeObjectOfClass<FuzzNode>("_parent").get();
        children = c.decodeArrayOfObjectsOfClass(FuzzNode::staticClass(), "_children");
        table = c.decodeDictionaryForKey("_table");
        name = c.decodeStringForKey("_name");
        data = c.decodeDataForKey("propertiesData");
        cardinal = c.decodeInt32ForKey("_cardinal");
        count = c.decodeInt64ForKey("_count");
        flag = c.decodeBoolForKey("_flag");
        height = c.decodeDoubleForKey("_height");
        origin = c.decodePointForKey("_origin");
        frame = c.decodeRectForKey("_frame");
        if (c.containsValueForKey("_any"))
            c.decodeObjectForKey("_any");
        return !c.hasFailed();
    }
};

FW_DEFINE_CLASS(FuzzNode, fw::Object, fw::Archivable)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fw::LogCapture quiet;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const fw::Value root = fw::KeyedUnarchiver::unarchiveObjectWithData(input, &error);
    // Graphs with back links hold raw pointers only, so dropping the result frees it.
    if (auto* node = root.as<FuzzNode>(); node && node->children)
        node->children->count();
    return 0;
}
