// The site's server: paths stay inside the site's folder, whatever the address spells.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { resolveInSite } from '../serve.mjs';

test('a path that climbs out of the site is not served', () => {
  const root = '/srv/site';
  const table = [
    ['/', '/srv/site/'],
    ['/index.html?scenario=a.scn', '/srv/site/index.html'],
    ['/scenarios/taxi_level_00.scn', '/srv/site/scenarios/taxi_level_00.scn'],
    ['/../etc/passwd', null],
    ['/%2e%2e/etc/passwd', null],
    ['/scenarios/%2E%2E/%2E%2E/secret', null],
    ['/..%2f..%2fsecret', null],
    ['/a%00b', null],
    ['/%E0%A4%A', null],
    ['/../site-other/x', null],
  ];
  for (const [path, want] of table) assert.equal(resolveInSite(root, path), want, path);
});
