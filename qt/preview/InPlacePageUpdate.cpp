// SPDX-License-Identifier: GPL-3.0-or-later
#include "InPlacePageUpdate.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tw::qt {

namespace {

// Called with the page's text. Every change is collected first and made only once the whole
// tree is known to match, so a page that has to be loaded leaves the document untouched.
constexpr char kUpdateFunction[] = R"js((function (html) {
  "use strict";
  try {
    if (/transition|animat/i.test(html)) {
      return false;
    }
    const next = new DOMParser().parseFromString(html, "text/html");
    if (next.compatMode !== document.compatMode ||
        next.querySelector("script, meta[http-equiv='refresh' i], iframe, frame, object, " +
                           "embed, video, audio, marquee, set")) {
      return false;
    }
    const HTML = "http://www.w3.org/1999/xhtml";
    const edits = [];
    let childrenMatch;
    const nodeMatches = (live, want) => {
      if (live.nodeType !== want.nodeType) {
        return false;
      }
      switch (want.nodeType) {
      case Node.DOCUMENT_TYPE_NODE:
        return live.name === want.name && live.publicId === want.publicId &&
               live.systemId === want.systemId;
      case Node.PROCESSING_INSTRUCTION_NODE:
        if (live.target !== want.target) {
          return false;
        }
        // falls through
      case Node.TEXT_NODE:
      case Node.COMMENT_NODE:
      case Node.CDATA_SECTION_NODE:
        if (live.data !== want.data) {
          edits.push(() => { live.data = want.data; });
        }
        return true;
      case Node.ELEMENT_NODE: {
        if (live.namespaceURI !== want.namespaceURI || live.localName !== want.localName ||
            live.prefix !== want.prefix) {
          return false;
        }
        const liveAttributes = live.attributes;
        const wantAttributes = want.attributes;
        if (liveAttributes.length !== wantAttributes.length) {
          return false;
        }
        for (let i = 0; i < wantAttributes.length; ++i) {
          const l = liveAttributes[i];
          const w = wantAttributes[i];
          if (l.namespaceURI !== w.namespaceURI || l.name !== w.name ||
              /^on/i.test(w.localName)) {
            return false;
          }
          if (l.value !== w.value) {
            edits.push(() => { l.value = w.value; });
          }
        }
        if (want.namespaceURI === HTML && want.localName === "template" &&
            !childrenMatch(live.content, want.content)) {
          return false;
        }
        return childrenMatch(live, want);
      }
      default:
        return false;
      }
    };
    childrenMatch = (live, want) => {
      const liveChildren = live.childNodes;
      const wantChildren = want.childNodes;
      if (liveChildren.length !== wantChildren.length) {
        return false;
      }
      for (let i = 0; i < wantChildren.length; ++i) {
        if (!nodeMatches(liveChildren[i], wantChildren[i])) {
          return false;
        }
      }
      return true;
    };
    if (!childrenMatch(document, next)) {
      return false;
    }
    for (const edit of edits) {
      edit();
    }
    return true;
  } catch (error) {
    return false;
  }
}))js";

} // namespace

// The script is the function text in parentheses followed by a call on the page, so its result is
// the function's true or false. The page travels as a compact JSON array of one string, and JSON
// escapes quotes, backslashes, line breaks and control characters in a form JavaScript reads back
// unchanged. For a page that reads a"b, the argument is ["a\"b"], and the script ends in
// (["a\"b"][0]);. The function text is plain ASCII, so Latin-1 reads it unchanged; the JSON is
// read as UTF-8 because it carries the page's other characters as they are.
QString inPlacePageUpdateScript(const QString& html) {
    // A JSON array of one string is a JavaScript expression that gives the text back exactly.
    const QByteArray argument = QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact);
    return QLatin1String(kUpdateFunction) + QLatin1Char('(') + QString::fromUtf8(argument) +
           QStringLiteral("[0]);");
}

} // namespace tw::qt
