#pragma once
// A simulator served in a temporary folder on a thread of its own. The test
// touches the recorder only before start() and after stop().

#include "sim/simulated_recorder.h"
#include "sim/simulator_server.h"

#include <QTemporaryDir>
#include <thread>

struct ServedRecorder {
    QTemporaryDir dir;
    SimulatedRecorder recorder;
    SimulatorServer server { recorder, dir.path() };
    std::thread thread;

    bool start(SimulatorServer::StartAs as = SimulatorServer::StartAs::Hid)
    {
        if (!server.start(as).isEmpty())
            return false;
        thread = std::thread([this] { server.run(); });
        return true;
    }
    void stop()
    {
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
    }
    ~ServedRecorder() { stop(); }
};
