#pragma once

#include "platform/xml_element.h"

namespace Application
{

class CXmlConfigFile;

// The common base of the sections, values and collections of a settings file.
class CXmlConfigItem
{
  public:
    CXmlConfigItem(CXmlConfigFile& file, CXmlConfigItem* parent);
    virtual ~CXmlConfigItem();
    CXmlConfigItem(const CXmlConfigItem&) = delete;
    CXmlConfigItem& operator=(const CXmlConfigItem&) = delete;

    // Finds or creates this item's place in the file's document.
    virtual void P_bind() = 0;
    // The item's own element; the base has none.
    virtual Platform::CXmlElement F_getElement() const;

    CXmlConfigFile& F_getFile() const { return m_file; }
    // The parent item, or none for a top-level section.
    CXmlConfigItem* F_getParent() const { return m_parent; }

  protected:
    // The element under which this item lives: the parent's element, or the document's root.
    Platform::CXmlElement F_getParentElement() const;

  private:
    CXmlConfigFile& m_file;
    CXmlConfigItem* m_parent;
};

} // namespace Application
