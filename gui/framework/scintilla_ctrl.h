#pragma once

#include <Qsci/qsciscintilla.h>
#include <string>

namespace Tools_Controls_Scintilla
{
// The text-editor component with the few text operations the program uses; other component
// messages are sent through SendScintilla.
class CScintillaCtrl : public QsciScintilla
{
    Q_OBJECT

  public:
    explicit CScintillaCtrl(QWidget* parent = nullptr);

    void P_clearText();
    // Appends UTF-8 text (the program's 8-bit code page) at the end, its byte length given.
    void P_appendText(const std::string& text);
    void P_setDefaultFont(const std::string& faceName);
    // The whole text as the component holds it.
    std::string F_getText() const;
};
} // namespace Tools_Controls_Scintilla
