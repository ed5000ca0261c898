#pragma once
// Walks over scene nodes: each visit answers whether to descend into the node's sub-nodes.

class ObjectNode;

class ObjectNodeVisitor {
public:
    virtual ~ObjectNodeVisitor() = default;
    virtual bool Visit(ObjectNode* node) = 0;
    virtual bool VisitConst(const ObjectNode* node) = 0;
};

// Calls one member operation of ObjectNode on every node visited; always descends.
class ObjectNodeVisitor_VisitorFunction : public ObjectNodeVisitor {
public:
    using Function = void (ObjectNode::*)();
    explicit ObjectNodeVisitor_VisitorFunction(Function f) : function(f) {}
    bool Visit(ObjectNode* node) override;
    bool VisitConst(const ObjectNode* node) override;

private:
    Function function;
};

// Calls an integer-answering const operation on every node and sums the answers.
class ObjectNodeVisitor_VisitorFunction_Sum : public ObjectNodeVisitor {
public:
    using Function = unsigned int (ObjectNode::*)() const;
    explicit ObjectNodeVisitor_VisitorFunction_Sum(Function f) : function(f) {}
    bool Visit(ObjectNode* node) override;
    bool VisitConst(const ObjectNode* node) override;
    unsigned int GetSum() const { return sum; }

private:
    Function function;
    unsigned int sum = 0;
};
