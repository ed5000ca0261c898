#pragma once
// What a coder reading a plan hands the building and its floors while they are read: the document
// being read and the building the floors belong to. The document's own coder and the coder that
// reads a floor back into its building answer it; any other coder is read without them.

class Building;
class IModelDocument;

class IPlanReadingCoder {
public:
    virtual ~IPlanReadingCoder() = default;
    virtual IModelDocument* documentBeingRead() const = 0;
    virtual Building* buildingBeingRead() const = 0;
    // The building whose floors are read next (set by the building as it starts reading them).
    virtual void setBuildingBeingRead(Building*) {}
};
