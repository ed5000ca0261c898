#pragma once
// The tooltips of the furniture library: a model's name, its default width, height and depth in
// the user's length unit and its polygon count. The shipped library's values come from the file
// "TooltipCache.xml"; a model the file does not list (an imported one) is built and measured
// each time its tooltip is asked for. Main thread only.

#include "Platform/Archive/XMLDocument.h"
#include "Platform/Archive/XMLElement.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <vector>

class IMaterialDocument;
class LibData;

class Tooltip {
public:
    explicit Tooltip(const QString& incompletePath = QString()) : _incompletePath(incompletePath) {}
    static Tooltip fromXMLElement(const fw::XMLElement& element);

    void setIsImported(const QString& s);
    void setWidth(const QString& s);
    void setHeight(const QString& s);
    void setDepth(const QString& s);
    void setPolyCount(const QString& s);

    const QString& incompletePath() const { return _incompletePath; }
    bool isImported() const { return _isImported; }
    float width() const { return _width; }
    float height() const { return _height; }
    float depth() const { return _depth; }
    int polyCount() const { return _polyCount; }
    // Name, size and polygons, three lines joined by carriage returns.
    QString tooltipString() const;

private:
    QString _incompletePath;
    bool _isImported = false;
    float _width = 0, _height = 0, _depth = 0;
    int _polyCount = 0;
};

class TooltipCache {
public:
    // Created on first use from the shipped file.
    static TooltipCache& shared();
    // A store read from the given file (tests and tools).
    explicit TooltipCache(const QString& path);

    // The tooltip text, or empty when the model is neither listed nor in the document's library.
    QString tooltipForIncompletePath(const QString& incompletePath, IMaterialDocument* document) const;
    const Tooltip* storedTooltip(const QString& incompletePath) const;
    int count() const { return int(_tooltips.size()); }

    // The file's content for the models, in order.
    static fw::Ref<fw::XMLDocument> xmldocForLibDataList(const std::vector<LibData*>& list);

private:
    // A "tooltip" element measured from the model (built once for it).
    static fw::Ref<fw::XMLElement> _xmlElementForLibData(LibData* libData, fw::XMLElement* parent);
    void _addFromXML(const QString& path);
    void _processTag(const fw::XMLElement& element, int depth);

    QHash<QString, Tooltip> _tooltips;
};
