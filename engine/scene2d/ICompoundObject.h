#pragma once
// An engine object with an id and a list of child objects. Every 2D component is one.
#include "core/IObject.h"
#include "core/RefPtr.h"

#include <vector>

namespace Ostrel {

class ICompoundObject : public IObject {
    OSTREL_OBJECT_TYPE(ICompoundObject, IObject)

    // Takes the next id of one process-wide counter (starting at 0): ids follow construction
    // order and are never reused.
    ICompoundObject();
    ICompoundObject(const ICompoundObject&) = delete;
    ICompoundObject& operator=(const ICompoundObject&) = delete;
    ~ICompoundObject() override;

    // Stores the id; returns this object for a non-zero id and null for 0.
    virtual ICompoundObject* SetId(u32 id);
    u32 GetId() const { return id_; }

    // Child objects, released when this object is destroyed; drawing does not visit them.
    std::vector<RefPtr<ICompoundObject>>& Children() { return children_; }

private:
    std::vector<RefPtr<ICompoundObject>> children_;
    u32 id_;
};

} // namespace Ostrel
