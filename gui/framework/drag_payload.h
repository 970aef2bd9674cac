#pragma once

#include <QMimeData>

#include <functional>
#include <string>
#include <vector>

namespace Business
{
class CBusinessObject;
}

namespace Tools_Application
{
// The MIME type of the program's own drags: an object of the project (a channel, a group or a
// field of the data model) carried from one of its views to another inside the process.
inline constexpr const char* c_objectMimeType = "application/x-cormalins-object";

// What a drag of an object carries. The object itself never leaves the process: other programs see
// the type with the object's label as its data, and the views read the object through this class.
class CObjectMimeData : public QMimeData
{
    Q_OBJECT

  public:
    // alive tells, at every use, whether the object still exists (the project's data may be reloaded
    // while a drag runs); without it the object is taken as alive.
    CObjectMimeData(const Business::CBusinessObject* object, const QString& label,
                    std::function<bool(const Business::CBusinessObject*)> alive = {});

    // The object while it exists, else none.
    const Business::CBusinessObject* F_getObject() const;
    // The object of a drag of this program, when the data are one; none for anything else.
    static const Business::CBusinessObject* F_objectOf(const QMimeData* data);

  private:
    const Business::CBusinessObject* m_object;
    std::function<bool(const Business::CBusinessObject*)> m_alive;
};

// The local files of a drop from the desktop (text/uri-list), in order; other URLs are left out.
std::vector<std::string> F_droppedFiles(const QMimeData* data);
} // namespace Tools_Application
