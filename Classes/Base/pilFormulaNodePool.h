#pragma once
// Owner of every node of one formula: nodes register as they are made and die with the pool,
// in registration order. At most 32,767 nodes.

class pilFormulaNode;

class pilFormulaNodePool {
public:
    static constexpr int MaxNodes = 32767;

    pilFormulaNodePool() = default;
    pilFormulaNodePool(const pilFormulaNodePool&) = delete;
    pilFormulaNodePool& operator=(const pilFormulaNodePool&) = delete;
    ~pilFormulaNodePool() { RemoveAll(); }

    bool IsFull() const { return count >= MaxNodes; }
    short GetCount() const { return count; }
    // Grows the array by one slot; false when the pool is full or memory runs out.
    bool Register(pilFormulaNode* node);
    void RemoveAll();
    void swap(pilFormulaNodePool& o) noexcept;

private:
    pilFormulaNode** nodes = nullptr;
    short count = 0;
};
