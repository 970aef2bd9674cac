#pragma once

#include "business/data_files/avl_node.h"

#include <algorithm>
#include <cstdint>

namespace Tools_DateTime
{

// An ordered map from a key (a tick count with a validity, such as a CDateTimeSpan) to a value, kept
// as a self-balancing (AVL) search tree. A use list orders the entries from the most to the least
// recently used; with the bound on, an insertion that brings the tree to its maximum count drops the
// least recently used entries, as many as the drop count. Invalid keys are never stored.
template <class TKey, class TValue> class CAVLTree
{
  public:
    using T_node = CAVLNode<TKey, TValue>;

    // Answers of F_findBracket.
    enum E_bracket : int32_t
    {
        E_nothingKnown = 0,
        E_exact = 1,
        E_lowerOnly = 2,
        E_upperOnly = 3,
        E_lowerAndUpper = 4,
    };

    CAVLTree() = default;
    CAVLTree(const CAVLTree&) = delete;
    CAVLTree& operator=(const CAVLTree&) = delete;
    virtual ~CAVLTree() { P_clear(); }

    // Adds the entry as the most recently used one; an existing key only takes the new value. An
    // invalid key is ignored: it has no place in the order.
    void P_insert(const TKey& key, const TValue& value)
    {
        if (!key.F_isValid())
            return;
        T_node* parent = nullptr;
        T_node** link = &m_root;
        while (*link != nullptr)
        {
            parent = *link;
            if (key.F_getTicks() < parent->m_key.F_getTicks())
                link = &parent->m_left;
            else if (key.F_getTicks() > parent->m_key.F_getTicks())
                link = &parent->m_right;
            else
            {
                parent->m_value = value;
                return;
            }
        }
        T_node* node = new T_node(key, value);
        node->m_parent = parent;
        *link = node;
        P_linkMostRecent(node);
        ++m_count;
        P_rebalanceUpFrom(parent);

        if (m_bounded && m_count >= m_maximumCount)
            for (uint32_t i = 0; i < m_dropCount && m_leastRecent != nullptr; ++i)
                P_removeNode(m_leastRecent);
    }

    // Looks the key up. Exact: the entry becomes the most recently used and its key and value come
    // back as the lower ones. Otherwise the greatest key below (lower) and the smallest above (upper),
    // when they exist. An invalid key knows nothing.
    E_bracket F_findBracket(const TKey& key, TKey& lowerKey, TValue& lowerValue, TKey& upperKey,
                            TValue& upperValue)
    {
        if (m_root == nullptr || !key.F_isValid())
            return E_nothingKnown;
        T_node* node = m_root;
        while (true)
        {
            if (key.F_getTicks() == node->m_key.F_getTicks())
            {
                P_unlinkUse(node);
                P_linkMostRecent(node);
                lowerKey = node->m_key;
                lowerValue = node->m_value;
                return E_exact;
            }
            if (key.F_getTicks() < node->m_key.F_getTicks())
            {
                if (node->m_left != nullptr)
                {
                    node = node->m_left;
                    continue;
                }
                upperKey = node->m_key;
                upperValue = node->m_value;
                const T_node* lower = F_ancestorHoldingInSubtree(node, false);
                if (lower == nullptr)
                    return E_upperOnly;
                lowerKey = lower->m_key;
                lowerValue = lower->m_value;
                return E_lowerAndUpper;
            }
            if (node->m_right != nullptr)
            {
                node = node->m_right;
                continue;
            }
            lowerKey = node->m_key;
            lowerValue = node->m_value;
            const T_node* upper = F_ancestorHoldingInSubtree(node, true);
            if (upper == nullptr)
                return E_lowerOnly;
            upperKey = upper->m_key;
            upperValue = upper->m_value;
            return E_lowerAndUpper;
        }
    }

    // Removes the entry of the key; false when there is none.
    bool F_remove(const TKey& key)
    {
        T_node* node = F_findNode(key);
        if (node == nullptr)
            return false;
        P_removeNode(node);
        return true;
    }

    void P_clear()
    {
        // The use list holds every node once.
        T_node* node = m_mostRecent;
        while (node != nullptr)
        {
            T_node* next = node->m_lessRecent;
            delete node;
            node = next;
        }
        m_root = m_mostRecent = m_leastRecent = nullptr;
        m_count = 0;
    }

    void P_setBounded(bool bounded) { m_bounded = bounded; }
    bool F_isBounded() const { return m_bounded; }
    void P_setMaximumCount(uint32_t count) { m_maximumCount = count; }
    uint32_t F_getMaximumCount() const { return m_maximumCount; }
    void P_setDropCount(uint32_t count) { m_dropCount = count; }
    uint32_t F_getDropCount() const { return m_dropCount; }
    uint32_t F_getCount() const { return m_count; }

    const T_node* F_getRoot() const { return m_root; }
    const T_node* F_getMostRecent() const { return m_mostRecent; }
    const T_node* F_getLeastRecent() const { return m_leastRecent; }

    // Checks every link, height, balance, the key order, the use list and the count.
    bool F_isConsistent() const
    {
        uint32_t nodes = 0;
        if (m_root != nullptr && m_root->m_parent != nullptr)
            return false;
        if (F_checkSubtree(m_root, nullptr, nullptr, nodes) < -1 || nodes != m_count)
            return false;
        uint32_t listed = 0;
        const T_node* previous = nullptr;
        for (const T_node* node = m_mostRecent; node != nullptr; node = node->m_lessRecent)
        {
            if (node->m_moreRecent != previous || ++listed > m_count)
                return false;
            previous = node;
        }
        return previous == m_leastRecent && listed == m_count;
    }

  private:
    static int32_t F_height(const T_node* node) { return node == nullptr ? -1 : node->m_height; }

    static void P_update(T_node* node)
    {
        const int32_t left = F_height(node->m_left);
        const int32_t right = F_height(node->m_right);
        node->m_height = 1 + std::max(left, right);
        node->m_balance = right - left;
    }

    // Height of the subtree, or -2 when something is wrong in it.
    static int32_t F_checkSubtree(const T_node* node, const TKey* low, const TKey* high, uint32_t& count)
    {
        if (node == nullptr)
            return -1;
        ++count;
        if (!node->m_key.F_isValid() || (low != nullptr && !(low->F_getTicks() < node->m_key.F_getTicks())) ||
            (high != nullptr && !(node->m_key.F_getTicks() < high->F_getTicks())))
            return -2;
        if ((node->m_left != nullptr && node->m_left->m_parent != node) ||
            (node->m_right != nullptr && node->m_right->m_parent != node))
            return -2;
        const int32_t left = F_checkSubtree(node->m_left, low, &node->m_key, count);
        const int32_t right = F_checkSubtree(node->m_right, &node->m_key, high, count);
        if (left < -1 || right < -1)
            return -2;
        const int32_t height = 1 + std::max(left, right);
        if (node->m_height != height || node->m_balance != right - left || node->m_balance < -1 ||
            node->m_balance > 1)
            return -2;
        return height;
    }

    T_node* F_findNode(const TKey& key) const
    {
        if (!key.F_isValid())
            return nullptr;
        T_node* node = m_root;
        while (node != nullptr && node->m_key.F_getTicks() != key.F_getTicks())
            node = key.F_getTicks() < node->m_key.F_getTicks() ? node->m_left : node->m_right;
        return node;
    }

    // The nearest ancestor whose left (or right) subtree holds the node: its in-order successor (or
    // predecessor) when the node has no subtree on that side.
    static const T_node* F_ancestorHoldingInSubtree(const T_node* node, bool leftSubtree)
    {
        const T_node* child = node;
        const T_node* parent = node->m_parent;
        while (parent != nullptr && (leftSubtree ? parent->m_left : parent->m_right) != child)
        {
            child = parent;
            parent = parent->m_parent;
        }
        return parent;
    }

    void P_replaceChild(T_node* parent, T_node* oldChild, T_node* newChild)
    {
        if (parent == nullptr)
            m_root = newChild;
        else if (parent->m_left == oldChild)
            parent->m_left = newChild;
        else
            parent->m_right = newChild;
        if (newChild != nullptr)
            newChild->m_parent = parent;
    }

    T_node* F_rotateLeft(T_node* node)
    {
        T_node* pivot = node->m_right;
        P_replaceChild(node->m_parent, node, pivot);
        node->m_right = pivot->m_left;
        if (node->m_right != nullptr)
            node->m_right->m_parent = node;
        pivot->m_left = node;
        node->m_parent = pivot;
        P_update(node);
        P_update(pivot);
        return pivot;
    }

    T_node* F_rotateRight(T_node* node)
    {
        T_node* pivot = node->m_left;
        P_replaceChild(node->m_parent, node, pivot);
        node->m_left = pivot->m_right;
        if (node->m_left != nullptr)
            node->m_left->m_parent = node;
        pivot->m_right = node;
        node->m_parent = pivot;
        P_update(node);
        P_update(pivot);
        return pivot;
    }

    // Recomputes heights and balances from the node to the root, rotating where a balance leaves -1..1.
    void P_rebalanceUpFrom(T_node* node)
    {
        while (node != nullptr)
        {
            P_update(node);
            if (node->m_balance > 1)
            {
                if (node->m_right->m_balance < 0)
                    F_rotateRight(node->m_right);
                node = F_rotateLeft(node);
            }
            else if (node->m_balance < -1)
            {
                if (node->m_left->m_balance > 0)
                    F_rotateLeft(node->m_left);
                node = F_rotateRight(node);
            }
            node = node->m_parent;
        }
    }

    void P_linkMostRecent(T_node* node)
    {
        node->m_moreRecent = nullptr;
        node->m_lessRecent = m_mostRecent;
        if (m_mostRecent != nullptr)
            m_mostRecent->m_moreRecent = node;
        m_mostRecent = node;
        if (m_leastRecent == nullptr)
            m_leastRecent = node;
    }

    void P_unlinkUse(T_node* node)
    {
        if (node->m_moreRecent != nullptr)
            node->m_moreRecent->m_lessRecent = node->m_lessRecent;
        else
            m_mostRecent = node->m_lessRecent;
        if (node->m_lessRecent != nullptr)
            node->m_lessRecent->m_moreRecent = node->m_moreRecent;
        else
            m_leastRecent = node->m_moreRecent;
        node->m_moreRecent = node->m_lessRecent = nullptr;
    }

    // Puts the node where other stands in the use list; other leaves the list.
    void P_takeUsePlace(T_node* node, T_node* other)
    {
        node->m_moreRecent = other->m_moreRecent;
        node->m_lessRecent = other->m_lessRecent;
        if (other->m_moreRecent != nullptr)
            other->m_moreRecent->m_lessRecent = node;
        else
            m_mostRecent = node;
        if (other->m_lessRecent != nullptr)
            other->m_lessRecent->m_moreRecent = node;
        else
            m_leastRecent = node;
        other->m_moreRecent = other->m_lessRecent = nullptr;
    }

    void P_removeNode(T_node* node)
    {
        P_unlinkUse(node);
        T_node* removed = node;
        if (node->m_left != nullptr && node->m_right != nullptr)
        {
            // The in-order predecessor's entry moves into this node, its place in the use list with it,
            // and the predecessor's node goes instead.
            T_node* predecessor = node->m_left;
            while (predecessor->m_right != nullptr)
                predecessor = predecessor->m_right;
            node->m_key = predecessor->m_key;
            node->m_value = predecessor->m_value;
            P_takeUsePlace(node, predecessor);
            removed = predecessor;
        }
        T_node* child = removed->m_left != nullptr ? removed->m_left : removed->m_right;
        T_node* parent = removed->m_parent;
        P_replaceChild(parent, removed, child);
        delete removed;
        --m_count;
        P_rebalanceUpFrom(parent);
    }

    T_node* m_root = nullptr;
    T_node* m_mostRecent = nullptr;
    T_node* m_leastRecent = nullptr;
    bool m_bounded = false;
    uint32_t m_maximumCount = 100;
    uint32_t m_dropCount = 10;
    uint32_t m_count = 0;
};

} // namespace Tools_DateTime
