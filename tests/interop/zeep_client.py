"""Calls the expiration service through python3-zeep, from the WSDL the service serves.

zeep reads the contract and writes the request itself; this script only adds the four
authentication headers, with its own SHA-1 digest and Base64. It prints what it got, one
"name=value" line each, leaving out what was not there: authResult (the x-auth-result header),
days (the expirationDate item of the first map), and for a fault fault.code, fault.message
and the detail's fault.ErrorID, fault.ErrorCode, fault.ErrorMessage.

usage: zeep_client.py WSDL_URL DOMAIN USER USERNAME PASSWORD
"""
import base64
import datetime
import hashlib
import secrets
import sys

import zeep
import zeep.exceptions
import zeep.plugins


class AuthHeaders(zeep.plugins.Plugin):
    """Signs every request and keeps the answer's x-auth-result."""

    def __init__(self, user_name, password):
        self.user_name = user_name
        self.password = password
        self.auth_result = None

    def egress(self, envelope, http_headers, operation, binding_options):
        nonce = secrets.token_hex(8)  # 16 lowercase hexadecimal digits
        created = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
        digest = hashlib.sha1((nonce + created + self.password).encode()).digest()
        http_headers["x-ws-username"] = self.user_name
        http_headers["x-ws-nonce"] = base64.b64encode(nonce.encode()).decode()
        http_headers["x-ws-created"] = created
        http_headers["x-ws-password"] = base64.b64encode(digest).decode()
        return envelope, http_headers

    def ingress(self, envelope, http_headers, operation):
        self.auth_result = http_headers.get("x-auth-result")
        return envelope, http_headers


def detail_of(fault):
    """The ApplicationException fields of a fault's detail, by local name."""
    if fault.detail is None:
        return {}
    return {
        zeep.helpers.etree.QName(node).localname: node.text
        for node in fault.detail.iter()
        if zeep.helpers.etree.QName(node).localname in ("ErrorID", "ErrorCode", "ErrorMessage")
    }


def main(wsdl, domain, user, user_name, password):
    auth = AuthHeaders(user_name, password)
    client = zeep.Client(wsdl, plugins=[auth])
    message = {"map": [{"item": [
        {"key": "domainName", "value": domain, "type": "string"},
        {"key": "userName", "value": user, "type": "string"},
    ]}]}
    outcome = {}
    try:
        # zeep unwraps single-child sequences: the answer is the "output" message's "map" list.
        maps = client.service.operation(input=message) or []
        for item in maps[0].item if maps else []:
            if item.key == "expirationDate":
                outcome["days"] = item.value
                break
    except zeep.exceptions.Fault as fault:
        outcome["fault.code"] = fault.code
        outcome["fault.message"] = fault.message
        for name, value in detail_of(fault).items():
            outcome["fault." + name] = value
    outcome["authResult"] = auth.auth_result
    for name, value in outcome.items():
        if value is not None:
            print(f"{name}={value}")


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
