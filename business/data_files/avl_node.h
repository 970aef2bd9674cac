#pragma once

#include "foundation/date_time_span.h"

#include <cstdint>

namespace Tools_DateTime
{

template <class TKey = CDateTimeSpan, class TValue = uint32_t> class CAVLTree;

// A node of CAVLTree, owned by its tree: the search-tree links, the height and balance, and the
// neighbours in the tree's use list.
template <class TKey = CDateTimeSpan, class TValue = uint32_t> class CAVLNode
{
  public:
    CAVLNode(const TKey& key, const TValue& value) : m_key(key), m_value(value) {}
    CAVLNode(const CAVLNode&) = delete;
    CAVLNode& operator=(const CAVLNode&) = delete;
    virtual ~CAVLNode() = default;

    const TKey& F_getKey() const { return m_key; }
    const TValue& F_getValue() const { return m_value; }
    // Height of the right subtree minus that of the left one.
    int32_t F_getBalance() const { return m_balance; }
    // 0 for a leaf; an absent subtree counts -1.
    int32_t F_getHeight() const { return m_height; }
    const CAVLNode* F_getLeft() const { return m_left; }
    const CAVLNode* F_getRight() const { return m_right; }
    const CAVLNode* F_getParent() const { return m_parent; }
    const CAVLNode* F_getMoreRecent() const { return m_moreRecent; }
    const CAVLNode* F_getLessRecent() const { return m_lessRecent; }

  private:
    friend class CAVLTree<TKey, TValue>;

    int32_t m_balance = 0;
    int32_t m_height = 0;
    TKey m_key;
    TValue m_value;
    CAVLNode* m_left = nullptr;
    CAVLNode* m_right = nullptr;
    CAVLNode* m_parent = nullptr;
    CAVLNode* m_moreRecent = nullptr;
    CAVLNode* m_lessRecent = nullptr;
};

} // namespace Tools_DateTime
