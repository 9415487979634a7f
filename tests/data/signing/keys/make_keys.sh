#!/usr/bin/env bash
# Makes the key and certificate fixtures of the signing and verification
# tests with the openssl command. The results are committed, so tests never
# run it; a file that exists is kept, so running it again makes only the
# fixtures added since (and a certificate is never reissued under a key
# that changed). Certificates are valid for 100 years from the day they
# were made unless their dates are given.
#
#   tests/data/signing/keys/make_keys.sh [DIR]   (default: this folder)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
mkdir -p "$out"
cd "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Not ASCII, and with a space: passphrases are used as raw bytes.
pass='s3cret pässword'
days=36500

# Whether a fixture still has to be made.
missing() { [ ! -e "$1" ]; }

# Plain PKCS#8 keys.
for bits in 2048 2047 2046; do
  missing rsa$bits.pem && openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:$bits -out rsa$bits.pem
done
# Two primes give 4,096 bits when 4,097 are asked for; three give 4,097.
missing rsa4097.pem &&
  openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:4097 -pkeyopt rsa_keygen_primes:3 -out rsa4097.pem
missing p256.pem && openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out p256.pem
missing p384.pem && openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-384 -out p384.pem
missing ed25519.pem && openssl genpkey -algorithm ED25519 -out ed25519.pem

# Encrypted PKCS#8 keys: scrypt, PBKDF2 with AES-256-CBC, and the older
# PBES1 scheme, which the signer refuses.
missing rsa2048-scrypt.pem &&
  openssl pkcs8 -topk8 -in rsa2048.pem -v2 aes-256-cbc -scrypt -passout "pass:$pass" -out rsa2048-scrypt.pem
missing p256-pbkdf2.pem &&
  openssl pkcs8 -topk8 -in p256.pem -v2 aes-256-cbc -v2prf hmacWithSHA256 -passout "pass:$pass" -out p256-pbkdf2.pem
missing rsa2048-pbes1.pem &&
  openssl pkcs8 -topk8 -in rsa2048.pem -v1 PBE-SHA1-3DES -passout "pass:$pass" -out rsa2048-pbes1.pem
# PBKDF2 with its default PRF (HMAC-SHA-1) and AES-128; PBES2 with a cipher
# the signer does not take (3DES); and one iteration past the cap the signer
# puts on the work a key file may ask for.
missing p256-pbkdf2-sha1.pem &&
  openssl pkcs8 -topk8 -in p256.pem -v2 aes-128-cbc -v2prf hmacWithSHA1 -passout "pass:$pass" -out p256-pbkdf2-sha1.pem
missing p256-pbes2-3des.pem &&
  openssl pkcs8 -topk8 -in p256.pem -v2 des3 -passout "pass:$pass" -out p256-pbes2-3des.pem
missing p256-pbkdf2-over-cap.pem &&
  openssl pkcs8 -topk8 -in p256.pem -v2 aes-256-cbc -iter 10000001 -passout "pass:$pass" -out p256-pbkdf2-over-cap.pem

# Legacy OpenSSL forms: "RSA PRIVATE KEY", and the same encrypted with a
# DEK-Info header.
missing rsa2048-traditional.pem && openssl pkey -in rsa2048.pem -traditional -out rsa2048-traditional.pem
missing rsa2048-dekinfo.pem &&
  openssl rsa -in rsa2048.pem -traditional -aes-256-cbc -passout "pass:$pass" -out rsa2048-dekinfo.pem 2>/dev/null

cat >"$tmp/ca.ext" <<'CONF'
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
CONF
cat >"$tmp/leaf.ext" <<'CONF'
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, nonRepudiation
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
CONF

# Two unrelated certification authorities on P-256 keys.
for ca in ca other-ca; do
  missing $ca-key.pem && openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out $ca-key.pem
  if missing $ca.pem; then
    openssl req -new -key $ca-key.pem -subj "/O=Vornask Test/CN=Vornask Test $ca" -out "$tmp/$ca.csr"
    openssl x509 -req -in "$tmp/$ca.csr" -signkey $ca-key.pem -days $days -sha256 -set_serial 1 \
      -extfile "$tmp/ca.ext" -out $ca.pem
  fi
done

# Certificates issued by a CA fixture: name, key file, serial, extensions,
# issuer (default: ca).
issue() {
  local name=$1 key=$2 serial=$3 ext=${4:-$tmp/leaf.ext} issuer=${5:-ca}
  missing "$name.pem" || return 0
  openssl req -new -key "$key" -subj "/O=Vornask Test/CN=$name" -out "$tmp/$name.csr"
  openssl x509 -req -in "$tmp/$name.csr" -CA "$issuer.pem" -CAkey "$issuer-key.pem" -days $days -sha256 \
    -set_serial "$serial" -extfile "$ext" -out "$name.pem"
}
issue leaf-rsa2048 rsa2048.pem 4096
issue leaf-rsa2047 rsa2047.pem 4097
issue leaf-p256 p256.pem 4098

# A leaf whose DER is over 8,192 bytes: a container holding it cannot fit
# the reserved window.
cp "$tmp/leaf.ext" "$tmp/large.ext"
echo "subjectAltName = @names" >>"$tmp/large.ext"
echo "[names]" >>"$tmp/large.ext"
for i in $(seq 1 300); do echo "DNS.$i = signer-host-$i.sub-domain.example.test" >>"$tmp/large.ext"; done
issue leaf-large rsa2048.pem 4099 "$tmp/large.ext"

# A self-signed leaf on the RSA 2048 key.
if missing self-signed.pem; then
  openssl req -new -key rsa2048.pem -subj "/O=Vornask Test/CN=self-signed" -out "$tmp/self.csr"
  openssl x509 -req -in "$tmp/self.csr" -signkey rsa2048.pem -days $days -sha256 -set_serial 7 \
    -extfile "$tmp/leaf.ext" -out self-signed.pem
fi

# An intermediate CA under the CA, and a leaf it issued on the RSA 2048 key.
missing intermediate-ca-key.pem &&
  openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out intermediate-ca-key.pem
issue intermediate-ca intermediate-ca-key.pem 4100 "$tmp/ca.ext"
issue leaf-via-intermediate rsa2048.pem 4101 "$tmp/leaf.ext" intermediate-ca

# Leaves on RSA keys around the sizes verification accepts (2,047 to
# 8,192 bits): one below, one past what the signer takes, one above.
missing rsa8193.pem &&
  openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:8193 -pkeyopt rsa_keygen_primes:3 -out rsa8193.pem
issue leaf-rsa2046 rsa2046.pem 4103
issue leaf-rsa4097 rsa4097.pem 4104
issue leaf-rsa8193 rsa8193.pem 4105

# A certificate issued by a leaf, which is no CA: the P-256 leaf's key
# signs a certificate for the RSA 2048 key.
cp p256.pem "$tmp/leaf-p256-key.pem"
cp leaf-p256.pem "$tmp/leaf-p256.pem"
if missing leaf-under-leaf.pem; then
  openssl req -new -key rsa2048.pem -subj "/O=Vornask Test/CN=leaf-under-leaf" -out "$tmp/under.csr"
  openssl x509 -req -in "$tmp/under.csr" -CA "$tmp/leaf-p256.pem" -CAkey "$tmp/leaf-p256-key.pem" -days $days \
    -sha256 -set_serial 4102 -extfile "$tmp/leaf.ext" -out leaf-under-leaf.pem
fi

# Leaves on the P-256 key with fixed dates, past and future, which only
# `openssl ca` can set (its configuration is ca.cnf beside this script).
dated() {
  local name=$1 start=$2 end=$3 serial=$4
  missing "$name.pem" || return 0
  mkdir -p "$tmp/ca-db"
  : >"$tmp/ca-db/index.txt"
  echo "$serial" >"$tmp/ca-db/serial"
  openssl req -new -key p256.pem -subj "/O=Vornask Test/CN=$name" -out "$tmp/$name.csr"
  CA_DB="$tmp/ca-db" CA_DIR="$out" openssl ca -batch -notext -config "$here/ca.cnf" -extfile "$tmp/leaf.ext" \
    -startdate "$start" -enddate "$end" -in "$tmp/$name.csr" -out "$name.pem" 2>/dev/null
}
dated leaf-expired 20200101000000Z 20210101000000Z 1103
dated leaf-future 20990101000000Z 21000101000000Z 1104
# Valid since before 1970: its notBefore is a negative time.
dated leaf-since-1950 19500101000000Z 21000101000000Z 1105

# A small self-signed P-256 certificate without extensions: many of them
# fit in one trust-anchor file.
if missing small-p256.pem; then
  openssl req -new -key p256.pem -subj "/CN=s" -out "$tmp/small.csr"
  openssl x509 -req -in "$tmp/small.csr" -signkey p256.pem -days $days -sha256 -set_serial 8 -out small-p256.pem
fi

missing passphrase.txt && printf '%s' "$pass" >passphrase.txt
chmod 644 ./*.pem
