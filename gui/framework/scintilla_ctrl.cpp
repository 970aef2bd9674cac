/*
 * Turns a few text operations into Scintilla messages, with the code page set to UTF-8 at
 * construction so that text passes in and out in one encoding.
 */
#include "gui/framework/scintilla_ctrl.h"

#include <QByteArray>

namespace Tools_Controls_Scintilla
{
CScintillaCtrl::CScintillaCtrl(QWidget* parent) : QsciScintilla(parent)
{
    SendScintilla(SCI_SETCODEPAGE, static_cast<unsigned long>(SC_CP_UTF8));
}

void CScintillaCtrl::P_clearText()
{
    SendScintilla(SCI_SETTEXT, static_cast<unsigned long>(0), "");
}

void CScintillaCtrl::P_appendText(const std::string& text)
{
    // The length is passed along, so a zero byte inside the text does not end it.
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.c_str());
}

void CScintillaCtrl::P_setDefaultFont(const std::string& faceName)
{
    SendScintilla(SCI_STYLESETFONT, static_cast<unsigned long>(STYLE_DEFAULT), faceName.c_str());
}

std::string CScintillaCtrl::F_getText() const
{
    const QByteArray bytes = text().toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
} // namespace Tools_Controls_Scintilla
