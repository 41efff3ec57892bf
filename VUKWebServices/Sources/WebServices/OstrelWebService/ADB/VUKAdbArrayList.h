#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class VUKAdbObject;

// The item list of an array type: positions in order, each holding a text, a
// record object (owned) or nothing. An array whose list holds only empty
// positions is unset. The list starts with room for ten items.
class VUKAdbArrayList {
public:
    VUKAdbArrayList();
    ~VUKAdbArrayList();
    VUKAdbArrayList(const VUKAdbArrayList &) = delete;
    VUKAdbArrayList &operator=(const VUKAdbArrayList &) = delete;

    std::size_t size() const { return m_items.size(); }
    bool contains(std::size_t index) const { return index < m_items.size(); }
    // True when some position holds an item.
    bool hasItem() const;
    bool isEmptyAt(std::size_t index) const;
    // The item at the position, lent; null when it holds none of that kind.
    const std::string *textAt(std::size_t index) const;
    VUKAdbObject *objectAt(std::size_t index) const;

    // Makes room for one more item, so that the append after it cannot fail.
    void reserveForAppend();
    void appendText(std::string text);
    void appendObject(std::unique_ptr<VUKAdbObject> object);
    void appendEmpty();
    // Replace the item at an existing position, releasing the old one.
    void setText(std::size_t index, std::string text);
    void setObject(std::size_t index, std::unique_ptr<VUKAdbObject> object);
    void setEmpty(std::size_t index);

private:
    using Item = std::variant<std::monostate, std::string, std::unique_ptr<VUKAdbObject>>;
    std::vector<Item> m_items;
};
