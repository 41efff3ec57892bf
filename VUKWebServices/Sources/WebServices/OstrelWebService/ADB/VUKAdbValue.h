#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

class VUKAdbArrayList;
class VUKAdbObject;
class VUKSoapBase64Binary;
class VUKSoapDateTime;

// One field of a message object: what it holds and its set flag. The flag,
// not the content, says whether the field is present. Texts, date-times,
// base64 values, nested objects and item lists are owned.
class VUKAdbValue {
public:
    VUKAdbValue();
    ~VUKAdbValue();
    VUKAdbValue(VUKAdbValue &&) noexcept;
    VUKAdbValue &operator=(VUKAdbValue &&) noexcept;

    bool isSet() const { return m_set; }
    void setFlag(bool set) { m_set = set; }

    // What is held; 0 or null when the field holds nothing of that kind.
    std::int64_t integer() const;
    double real() const;
    const std::string *text() const;
    VUKSoapDateTime *dateTime() const;
    VUKSoapBase64Binary *base64Binary() const;
    VUKAdbObject *object() const;
    VUKAdbArrayList *list() const;

    // Each stores the value (releasing what was held) and sets the flag;
    // `setList` sets it as told, since a list of empty positions is unset.
    void setInteger(std::int64_t value);
    void setReal(double value);
    void setText(std::unique_ptr<std::string> text);
    void setDateTime(std::unique_ptr<VUKSoapDateTime> dateTime);
    void setBase64Binary(std::unique_ptr<VUKSoapBase64Binary> value);
    void setObject(std::unique_ptr<VUKAdbObject> object);
    void setList(std::unique_ptr<VUKAdbArrayList> list, bool set);

    // Releases what the field owns and clears the flag; a number keeps its
    // value, so its getter still answers it.
    void reset();

    // Hand the owned content to the caller and leave the field unset.
    std::unique_ptr<std::string> takeText();
    std::unique_ptr<VUKSoapDateTime> takeDateTime();
    std::unique_ptr<VUKSoapBase64Binary> takeBase64Binary();
    std::unique_ptr<VUKAdbObject> takeObject();
    std::unique_ptr<VUKAdbArrayList> takeList();

private:
    template<class Pointer> Pointer take();

    using Content = std::variant<std::monostate, std::int64_t, double, std::unique_ptr<std::string>,
        std::unique_ptr<VUKSoapDateTime>, std::unique_ptr<VUKSoapBase64Binary>, std::unique_ptr<VUKAdbObject>,
        std::unique_ptr<VUKAdbArrayList>>;

    Content m_content;
    bool m_set = false;
};
