/*
 * Sets up a program with its main and tools windows shown, the main one then hidden, and ends the
 * program afterwards unless it has already ended.
 */
#include "support/ToolsShown.h"

#include "support/StubWindow.h"

#include <QTest>

namespace qor::test {

ToolsShown::ToolsShown(std::vector<WindowType> types) : program(std::move(types)) {
    program.show(WindowName::MainWindow);
    program.show(WindowName::ToolsWindow);
    program.event([&] { program.registry.Hide(WindowName::MainWindow); });
    tools = &program.window(WindowName::ToolsWindow);
    QVERIFY2(QTest::qWaitForWindowActive(tools), "the tools window did not become active");
    // Cleared so that the log holds only what happens after this setup.
    StubWindow::log.clear();
}

ToolsShown::~ToolsShown() {
    if (!program.ended())
        program.event([&] { program.registry.End(); });
}

} // namespace qor::test
