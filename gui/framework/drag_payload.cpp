/*
 * Wraps a dragged project object as MIME data and, on the drop side, gets back either that object
 * or the paths of dropped local files. The label travels as the data, while the pointer stays in
 * the class.
 */
#include "gui/framework/drag_payload.h"

#include <QUrl>

namespace Tools_Application
{
CObjectMimeData::CObjectMimeData(const Business::CBusinessObject* object, const QString& label,
                                 std::function<bool(const Business::CBusinessObject*)> alive)
    : m_object(object), m_alive(std::move(alive))
{
    setData(QString::fromLatin1(c_objectMimeType), label.toUtf8());
}

const Business::CBusinessObject* CObjectMimeData::F_getObject() const
{
    // The object may be gone, so its pointer is only compared and passed on here, never
    // dereferenced.
    if (m_object == nullptr || (m_alive && !m_alive(m_object)))
        return nullptr;
    return m_object;
}

const Business::CBusinessObject* CObjectMimeData::F_objectOf(const QMimeData* data)
{
    // The cast gives null for null data as well as for another program's data.
    const auto* own = qobject_cast<const CObjectMimeData*>(data);
    return own != nullptr ? own->F_getObject() : nullptr;
}

std::vector<std::string> F_droppedFiles(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
    {
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}
} // namespace Tools_Application
