#pragma once

#include "foundation/business_object.h"

#include <string>
#include <utility>

namespace Business_UserInterface_Text
{

// An editable attribute: the text the user typed next to the value read from it, so that a wrong
// entry stays in the model, is shown back as typed and is reported by the checks.
template <class T> class CNumericalInput : public Business::CBusinessObject
{
  public:
    // Empty text, not set, default value, valid.
    CNumericalInput() : m_value(), m_valid(true) {}

    // A value given by program: empty text, not set, valid.
    explicit CNumericalInput(const T& value) : m_value(value), m_valid(true) {}

    // A typed text that was not read (yet): set, default value, not valid.
    explicit CNumericalInput(std::string text)
        : m_text(std::move(text)), m_set(true), m_value(), m_valid(false)
    {
    }

    // Keeps a literal text from turning into the value of a bool input.
    explicit CNumericalInput(const char* text) : CNumericalInput(std::string(text != nullptr ? text : "")) {}

    // A typed text and the value read from it: set, valid.
    CNumericalInput(std::string text, const T& value)
        : m_text(std::move(text)), m_set(true), m_value(value), m_valid(true)
    {
    }

    CNumericalInput(const CNumericalInput&) = default;

    CNumericalInput& operator=(const CNumericalInput& other)
    {
        if (this != &other)
        {
            m_text = other.m_text;
            m_set = other.m_set;
            m_value = other.m_value;
            m_valid = other.m_valid;
        }
        return *this;
    }

    // Stores a typed text with the value read from it: set and valid.
    void P_setValue(const std::string& text, const T& value)
    {
        m_text = text;
        m_set = true;
        m_value = value;
        m_valid = true;
    }

    const std::string& F_getText() const { return m_text; }
    bool F_isSet() const { return m_set; }
    const T& F_getValue() const { return m_value; }
    bool F_isValid() const { return m_valid; }

    // A typed text made only of blanks and tabs: the attribute is not given.
    bool F_isBlank() const { return m_set && m_text.find_first_not_of(" \t") == std::string::npos; }

  private:
    std::string m_text;
    bool m_set = false;
    T m_value;
    bool m_valid;
};

} // namespace Business_UserInterface_Text
