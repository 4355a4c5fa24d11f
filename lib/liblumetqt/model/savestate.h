#pragma once

namespace Korvan::LibLumetQt {

// Whether the experiment has changes that are not saved yet.
class SaveState
{
public:
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

private:
    bool m_modified = false;
};

} // namespace Korvan::LibLumetQt
