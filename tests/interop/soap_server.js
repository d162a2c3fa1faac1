// A service built by the npm package `soap` from the expiration service's WSDL. It checks the
// four authentication headers as the organisation's service does, answers "x-auth-result", and
// serves the operation with the given days.
//
// usage: node soap_server.js WSDL_FILE PATH DAYS USERNAME PASSWORD
// Listens on 127.0.0.1 on a free port and prints the port as its first stdout line; then one
// JSON line per request on stderr: {"action", "authResult", "items": {key: value, ...}}.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const soap = require('soap');

const [wsdlFile, path, days, userName, password] = process.argv.slice(2);
if (password === undefined) {
  process.stderr.write('usage: node soap_server.js WSDL_FILE PATH DAYS USERNAME PASSWORD\n');
  process.exit(64);
}

const MaxSkewSeconds = 300;
const seenNonces = new Set();

function header(req, name) {
  const value = req.headers[name];
  return typeof value === 'string' ? value : '';
}

// Returns the empty text when the headers authenticate the request, else the reason.
function refusal(req) {
  if (header(req, 'x-ws-username') !== userName) return 'unknown user name';
  const nonce = Buffer.from(header(req, 'x-ws-nonce'), 'base64').toString('latin1');
  if (!/^[0-9a-f]{16}$/.test(nonce)) return 'malformed nonce';
  const created = header(req, 'x-ws-created');
  if (!/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/.test(created)) return 'malformed created time';
  if (Math.abs(Date.now() - Date.parse(created)) > MaxSkewSeconds * 1000) return 'stale created time';
  const digest = crypto.createHash('sha1').update(nonce + created + password).digest('base64');
  if (header(req, 'x-ws-password') !== digest) return 'wrong digest';
  if (seenNonces.has(nonce)) return 'replayed nonce';
  seenNonces.add(nonce);
  return '';
}

function itemsOf(message) {
  const items = {};
  const maps = message && message.map ? [].concat(message.map) : [];
  for (const map of maps.slice(0, 1)) {
    for (const item of map && map.item ? [].concat(map.item) : []) {
      if (item && typeof item.key === 'string' && !(item.key in items)) items[item.key] = item.value;
    }
  }
  return items;
}

const service = {
  CommonLarkExport1_USCORECommonLarkHttpBinding: {
    CommonLarkExport1_USCORECommonLarkHttpBinding: {
      operation(args, callback, soapHeaders, req, res) {
        const reason = refusal(req);
        const record = {
          action: header(req, 'soapaction').replace(/^"(.*)"$/, '$1'),
          authResult: reason === '' ? 'OK' : 'FAILED',
          items: itemsOf(args.input),
        };
        process.stderr.write(JSON.stringify(record) + '\n');
        res.setHeader('x-auth-result', record.authResult);
        if (reason !== '') {
          throw {Fault: {faultcode: 'soap:Client', faultstring: 'Authentication failed: ' + reason}};
        }
        return {output: {map: [{item: [{key: 'expirationDate', value: days, type: 'int'}]}]}};
      },
    },
  },
};

const server = http.createServer((req, res) => {
  res.statusCode = 404;
  res.end();
});
server.listen(0, '127.0.0.1', () => {
  soap.listen(server, path, service, fs.readFileSync(wsdlFile, 'utf8'), () => {
    process.stdout.write(server.address().port + '\n');
  });
});
for (const signal of ['SIGTERM', 'SIGINT']) process.on(signal, () => server.close(() => process.exit(0)));
