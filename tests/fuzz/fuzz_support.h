#pragma once
// Shared pieces of the fuzz targets: taking an input apart, doubles for the
// window and the message boxes that keep nothing, and a check that stops the
// run the way a sanitizer does, so libFuzzer keeps the input.

#include "platform/main_view.h"
#include "platform/prompter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

// Reads an input front to back; past its end every read gives zeros or
// nothing, so a target never needs to check the length itself.
class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    { }

    bool atEnd() const { return m_at >= m_size; }
    size_t remaining() const { return m_size - m_at; }

    uint8_t byte() { return atEnd() ? 0 : m_data[m_at++]; }
    uint16_t u16() { return uint16_t(byte() | byte() << 8); }

    // Up to n bytes, fewer at the end.
    QByteArray bytes(size_t n)
    {
        n = std::min(n, remaining());
        const QByteArray taken(reinterpret_cast<const char *>(m_data + m_at), qsizetype(n));
        m_at += n;
        return taken;
    }
    // A piece whose length comes first, in one byte or two.
    QByteArray piece8() { return bytes(byte()); }
    QByteArray piece16() { return bytes(u16()); }
    QByteArray rest() { return bytes(remaining()); }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// The window as the flows see it, counting rows instead of showing them.
class SilentMainView final : public MainView {
public:
    void setStatusText(const QString &) override { }
    void restoreStatusText() override { }
    void showTemporaryStatus(const QString &) override { }
    void appendMessage(const QString &) override { }
    void showProgress(bool) override { }
    void setProgress(int percent) override { FUZZ_CHECK(percent >= 0 && percent <= 100); }
    void setControlsEnabled(bool) override { }
    void clearDeviceEventList() override { rows = 0; }
    void addDeviceEventRow(const QString &, const QString &, const QString &) override { ++rows; }
    void refreshAfterDownload() override { }
    void refreshEmployees() override { }
    void refreshEvents() override { }
    void showCompanyData() override { }

    int rows = 0;
};

// Every box seen and none answered Yes.
class SilentPrompter final : public Prompter {
public:
    PromptAnswer show(const Prompt &prompt) override
    {
        return prompt.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Ok;
    }
};

// The few targets that need Qt's event machinery make the application once.
// It lives to the end of the process, as Qt's own caches do.
inline void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "zegarnik-fuzz";
    static char *argv[] = { name, nullptr };
    new QCoreApplication(argc, argv);
}
