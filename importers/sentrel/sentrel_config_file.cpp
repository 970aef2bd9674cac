/*
 * Declares the settings section "general" with its four values and the text each one defaults to,
 * and keeps references to them so that the worker can read them by member once F_load has run.
 */
#include "importers/sentrel/sentrel_config_file.h"

namespace Application_Sentrel_Configuration
{

using Application::CXmlConfigReadOnlyValue;

CSentrelCnfGeneral::CSentrelCnfGeneral(Application::CXmlConfigFile& file)
    : CXmlConfigSection(file, nullptr, "general"),
      m_framesToDetectVersion(P_addItem<CXmlConfigReadOnlyValue>(*this, "framesToDetectVersion", "1000")),
      m_northingSd(P_addItem<CXmlConfigReadOnlyValue>(*this, "northingSd", "10.0")),
      m_eastingSd(P_addItem<CXmlConfigReadOnlyValue>(*this, "eastingSd", "10.0")),
      m_depthSd(P_addItem<CXmlConfigReadOnlyValue>(*this, "depthSd", "10.0"))
{
}

// The section registers itself with this file object.
CSentrelConfigFile::CSentrelConfigFile() : m_general(P_addSection<CSentrelCnfGeneral>(*this)) {}

} // namespace Application_Sentrel_Configuration
