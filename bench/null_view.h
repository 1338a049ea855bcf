#pragma once
// A window that draws nothing and a prompter that answers at once, so a
// download's figures are its own.

#include "platform/main_view.h"
#include "platform/prompter.h"

class NullView final : public MainView {
public:
    void setStatusText(const QString &) override { }
    void restoreStatusText() override { }
    void showTemporaryStatus(const QString &) override { }
    void appendMessage(const QString &) override { }
    void showProgress(bool) override { }
    void setProgress(int) override { }
    void setControlsEnabled(bool) override { }
    void clearDeviceEventList() override { }
    void addDeviceEventRow(const QString &, const QString &, const QString &) override { ++rows; }
    void refreshAfterDownload() override { }
    void refreshEmployees() override { }
    void refreshEvents() override { }
    void showCompanyData() override { }
    int rows = 0;
};

class NullPrompter final : public Prompter {
public:
    PromptAnswer show(const Prompt &) override { return PromptAnswer::Ok; }
};
