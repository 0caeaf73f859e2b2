"""A widget that shows a page served on loopback through the browser library."""
import http.server
import os
import ssl
import subprocess
import tempfile
import threading

from harness import DesktopTest, wait_for_value

# The web engine's collector moves through memory in ways that the leak check cannot follow, and crashes it at exit.
NO_LEAK_CHECK = {"ASAN_OPTIONS": ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))}

PAGE = b"""<!DOCTYPE html>
<html><head><title>Loopback</title></head><body><p id="p">Served here</p>
<iframe src="frame.html"></iframe>
<script>
norVane.forbidden("never");
norVane.told(1, "two", true, {a: 3.5});
norVane.ready();
</script></body></html>
"""

FRAME = b"""<!DOCTYPE html>
<html><body><p>Inside</p></body></html>
"""

ENTRY = b"""<!DOCTYPE html>
<html><body style="margin: 0"><input id="entry" style="width: 280px; height: 40px" onfocus="norVane.typing()"
 oninput="if (this.value == 'abc') norVane.entered(this.value); if (this.value.endsWith('q')) norVane.typed(this.value)"></body></html>
"""

WIDGET = """
on setUp
   load extension from file $WIDGET_MODULE
   if the result is not empty then report "load" && the result
   create widget "Web" as "com.example.browser"
   set the rect of it to 10,10,310,210
   -- The widget makes its browser when its card opens.
   send "showPage" to me in 0 seconds
end setUp

on showPage
   set the pageHandlers of widget "Web" to "told" & numToChar(10) & "ready"
   report "handlers" && the number of lines of the pageHandlers of widget "Web"
   set the pageUrl of widget "Web" to $PAGE_URL
end showPage

on browserEvent pType, pState, pFrame, pUrl
   set the itemDelimiter to "/"
   report "event" && pType && pState && pFrame && item -1 of pUrl
   if pType is 0 and pState is 1 then
      set the pageScript of widget "Web" to "document.title + ' ' + (6 * 7)"
      report "script" && the scriptResult of widget "Web"
      report "html" && (the pageHtml of widget "Web" contains "Served here")
      report "url" && (the pageUrl of widget "Web" is $PAGE_URL) && (the pageAgent of widget "Web" is empty)
      -- Names taken away can no longer be called.
      set the pageHandlers of widget "Web" to empty
      set the pageScript of widget "Web" to "norVane.told(9); 1"
      set the pageHandlers of widget "Web" to "ready"
      set the pageScript of widget "Web" to "norVane.told(8); norVane.ready(); 2"
      report "revoked" && the scriptResult of widget "Web"
   end if
end browserEvent

on browserCall pName, pArguments
   put pName && the number of elements of pArguments into tLine
   repeat with i = 1 to the number of elements of pArguments
      if pArguments[i] is an array then
         put " a=" & pArguments[i]["a"] after tLine
      else
         put " " & pArguments[i] after tLine
      end if
   end repeat
   report "call" && tLine
end browserCall
"""


KEYS = """
on setUp
   load extension from file $WIDGET_MODULE
   create field "Entry"
   set the rect of it to 10,230,310,260
   if $IN_GROUP is empty then
      create widget "Web" as "com.example.browser"
   else
      create group "Holder"
      create widget "Web" as "com.example.browser" in group "Holder"
   end if
   set the rect of widget "Web" to 10,10,310,210
   set the traversalOn of widget "Web" to true
   send "showPage" to me in 0 seconds
end setUp

on showPage
   set the pageHandlers of widget "Web" to "typing" & numToChar(10) & "typed" & numToChar(10) & "entered"
   set the pageUrl of widget "Web" to $PAGE_URL
end showPage

on browserCall pName, pArguments
   report "page has" && pName && pArguments[1]
   if pName is "typed" and $IN_GROUP is not empty then
      set the rect of group "Holder" to 10,10,110,110
      report "shrunk"
   end if
end browserCall

on browserEvent pType, pState
   if pType is 0 and pState is 1 then
      focus on field "Entry"
      report "loaded"
   end if
end browserEvent

on exitField
   report "left the field"
end exitField

on closeField
   report "left the field"
end closeField

on returnInField
   set the pageScript of widget "Web" to "document.getElementById('entry').value"
   report "page" && the scriptResult of widget "Web" && "field" && field "Entry"
   if the text of field "Entry" is "xy" then
      -- From the engine's side: the keys go to the page again.
      focus on widget "Web"
      report "focused"
   end if
end returnInField
"""


class Page(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = {"/frame.html": FRAME, "/entry.html": ENTRY}.get(self.path, PAGE)
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *arguments):
        pass


class Browser(DesktopTest):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="norvane-browser-")
        self.addCleanup(folder.cleanup)
        self.folder = folder.name
        self.module = os.path.join(folder.name, "browser.module")
        subprocess.run([os.environ["TEST_WIDGET_WRITER"], self.module, "browser"], check=True)

    def serve(self, secure=False):
        """The page's URL, on loopback; a secure server shows a certificate that nobody signed."""
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Page)
        if secure:
            key, certificate = (os.path.join(self.folder, name) for name in ("key.pem", "certificate.pem"))
            subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                            "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out",
                            certificate], check=True, capture_output=True)
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(certificate, key)
            server.socket = context.wrap_socket(server.socket, server_side=True)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        scheme = "https" if secure else "http"
        return f"{scheme}://127.0.0.1:{server.server_address[1]}/page.html"

    def test_a_page_loads_in_order_runs_script_and_calls_only_allowed_names(self):
        application, _ = self.open_script(WIDGET, WIDGET_MODULE=self.module, PAGE_URL=self.serve(), **NO_LEAK_CHECK)
        application.expect("handlers 2", "event 0 0 false page.html", "event 1 0 false page.html")
        rest = application.expect_eventually("html true")
        calls = [report for report in rest if report.startswith("call")]
        events = [report for report in rest if report.startswith("event")]
        self.assertEqual(calls, ["call told 4 1 two true a=3.5", "call ready 0"])
        # The frame's document loads inside the page's, and only the page navigates.
        self.assertEqual(events, ["event 1 0 true frame.html", "event 1 1 true frame.html",
                                  "event 1 1 false page.html", "event 0 1 false page.html"])
        self.assertEqual(rest[-1], "script Loopback 42")
        application.expect("url true true")
        # The page's call may be heard while the engine waits for the script's result, or after.
        self.assertCountEqual([application.next_report(), application.next_report()], ["revoked 2", "call ready 0"])

    def test_keys_go_to_the_page_or_the_engine_as_the_focus_goes(self):
        self.type_into_page_and_field()

    def test_keys_go_to_a_page_inside_a_group_which_shows_it_only_within_itself(self):
        application, window = self.type_into_page_and_field(IN_GROUP="yes")
        application.expect("shrunk")
        # Beside the group the card shows, and the page only within it.
        card = window.pixel(5, 220)
        wait_for_value(lambda: window.pixel(200, 100), card)
        self.assertNotEqual(window.pixel(60, 100), card)

    def type_into_page_and_field(self, **environment):
        url = self.serve().replace("page.html", "entry.html")
        application, window = self.open_script(KEYS, WIDGET_MODULE=self.module, PAGE_URL=url, **NO_LEAK_CHECK,
                                               **environment)
        application.expect_eventually("loaded")
        window.click(60, 30)
        self.assertCountEqual([application.next_report(), application.next_report()],
                              ["left the field", "page has typing "])
        self.desktop.xdotool("type", "--delay", 20, "abc")
        # The page's own process may still be reading the keys: let it take them all before the click moves the focus.
        # On a busy machine it may learn late that its window has the focus, and its entry hear that it has it again.
        self.assertLessEqual(set(application.expect_eventually("page has entered abc")), {"page has typing "})
        window.click(160, 245)
        self.desktop.xdotool("type", "--delay", 20, "xy")
        self.desktop.key("Return")
        application.expect("page abc field xy", "left the field", "focused")
        self.desktop.xdotool("type", "--delay", 20, "q")
        # The page's entry may hear that it has the focus again.
        self.assertLessEqual(set(application.expect_eventually("page has typed abcq")), {"page has typing "})
        return application, window

    def test_a_page_whose_certificate_nobody_signed_fails_to_load(self):
        application, _ = self.open_script(WIDGET, WIDGET_MODULE=self.module, PAGE_URL=self.serve(secure=True),
                                          **NO_LEAK_CHECK)
        application.expect("handlers 2", "event 0 0 false page.html", "event 1 2 false page.html",
                           "event 0 2 false page.html")
