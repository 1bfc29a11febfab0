// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Beep.h"
#include "platform/Clipboard.h"
#include "platform/ColorPanel.h"
#include "platform/PdfExport.h"
#include "platform/Platform.h"
#include "platform/ProcessControl.h"
#include "platform/ScriptRunner.h"
#include "platform/TextCatalog.h"
#include "platform/UpdateCheck.h"
#include "platform/WebView.h"
#include "platform/Windows.h"
#include "platform/Workspace.h"
#include "preview/PreviewSettings.h"

namespace tw::app {

// Everything the application controller talks to the world through.
struct AppPorts {
    platform::Platform& core;
    platform::Clipboard& clipboard;
    platform::Beep& beep;
    platform::ColorPanel& colorPanel;
    platform::Windows& windows;
    platform::WebView& previewWebView;
    platform::Workspace& workspace;
    platform::ProcessControl& process;
    platform::UpdateCheck& updates;
    platform::PdfExport& pdf;
    // The settings as the preview and its templates see them (the same store).
    PreviewSettings& previewSettings;
    // Scripts to Photoshop and Illustrator.
    platform::ScriptRunner& scripts;
    // The texts the controller words itself (its alerts), in the user's language.
    const platform::TextCatalog& texts;
};

} // namespace tw::app
