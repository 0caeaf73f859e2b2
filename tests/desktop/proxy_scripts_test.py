"""Proxy scripts, which only a run with a user interface evaluates."""
from harness import DesktopTest

ASKING = """
on setUp
   put "function __FindProxyForURL(url, host) {" into tScript
   put "return 'PROXY ' + __dnsResolve('localhost') + ':8080 ' + __dnsResolve(); }" after tScript
   report httpProxyForURL("http://example.org/", "example.org", tScript)
   report httpProxyForURL("http://example.org/", "example.org")
end setUp
"""


class ProxyScripts(DesktopTest):
    def test_a_proxy_script_looks_up_hosts_and_stays_loaded(self):
        application = self.run_script(ASKING)
        application.expect("PROXY 127.0.0.1:8080 undefined", "PROXY 127.0.0.1:8080 undefined")

    def test_a_proxy_script_finds_no_host_where_the_network_is_refused(self):
        application = self.run_script(ASKING, arguments=("-f",))
        application.expect("PROXY undefined:8080 undefined", "PROXY undefined:8080 undefined")
