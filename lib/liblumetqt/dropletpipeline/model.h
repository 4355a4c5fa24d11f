#pragma once

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <functional>

namespace Korvan::LibLumetQt::DropletPipeline {

// A stage of a chamber's droplet chain that announces its changes to the stages after it.
class Model
{
public:
    using ChangedSignal = boost::signals2::signal<void()>;

    Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    virtual ~Model();

    // Slots run in connection order, on the emitting thread.
    // Connecting changes no state of the model, so readers holding it const may listen.
    boost::signals2::connection connectChanged(const std::function<void()>& slot) const;
    void emitChanged();

private:
    mutable ChangedSignal m_changed;
};

} // namespace Korvan::LibLumetQt::DropletPipeline
