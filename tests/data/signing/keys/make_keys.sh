#!/usr/bin/env bash
# Makes the key and certificate fixtures of the signing tests with the
# openssl command. Run once; the results are committed, so tests never run
# it. Certificates are valid for 100 years from the day they were made.
#
#   tests/data/signing/keys/make_keys.sh [DIR]   (default: this folder)
set -euo pipefail

out=${1:-$(cd "$(dirname "$0")" && pwd)}
mkdir -p "$out"
cd "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Not ASCII, and with a space: passphrases are used as raw bytes.
pass='s3cret pässword'
days=36500

# Plain PKCS#8 keys.
for bits in 2048 2047 2046; do
  openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:$bits -out rsa$bits.pem
done
# Two primes give 4,096 bits when 4,097 are asked for; three give 4,097.
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:4097 -pkeyopt rsa_keygen_primes:3 -out rsa4097.pem
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out p256.pem
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-384 -out p384.pem
openssl genpkey -algorithm ED25519 -out ed25519.pem

# Encrypted PKCS#8 keys: scrypt, PBKDF2 with AES-256-CBC, and the older
# PBES1 scheme, which the signer refuses.
openssl pkcs8 -topk8 -in rsa2048.pem -v2 aes-256-cbc -scrypt -passout "pass:$pass" -out rsa2048-scrypt.pem
openssl pkcs8 -topk8 -in p256.pem -v2 aes-256-cbc -v2prf hmacWithSHA256 -passout "pass:$pass" -out p256-pbkdf2.pem
openssl pkcs8 -topk8 -in rsa2048.pem -v1 PBE-SHA1-3DES -passout "pass:$pass" -out rsa2048-pbes1.pem
# PBKDF2 with its default PRF (HMAC-SHA-1) and AES-128; PBES2 with a cipher
# the signer does not take (3DES); and one iteration past the cap the signer
# puts on the work a key file may ask for.
openssl pkcs8 -topk8 -in p256.pem -v2 aes-128-cbc -v2prf hmacWithSHA1 -passout "pass:$pass" -out p256-pbkdf2-sha1.pem
openssl pkcs8 -topk8 -in p256.pem -v2 des3 -passout "pass:$pass" -out p256-pbes2-3des.pem
openssl pkcs8 -topk8 -in p256.pem -v2 aes-256-cbc -iter 10000001 -passout "pass:$pass" -out p256-pbkdf2-over-cap.pem

# Legacy OpenSSL forms: "RSA PRIVATE KEY", and the same encrypted with a
# DEK-Info header.
openssl pkey -in rsa2048.pem -traditional -out rsa2048-traditional.pem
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
  openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out $ca-key.pem
  openssl req -new -key $ca-key.pem -subj "/O=Vornask Test/CN=Vornask Test $ca" -out "$tmp/$ca.csr"
  openssl x509 -req -in "$tmp/$ca.csr" -signkey $ca-key.pem -days $days -sha256 -set_serial 1 \
    -extfile "$tmp/ca.ext" -out $ca.pem
done

# Leaves issued by the CA: name, key file, serial.
leaf() {
  local name=$1 key=$2 serial=$3 ext=${4:-$tmp/leaf.ext}
  openssl req -new -key "$key" -subj "/O=Vornask Test/CN=$name" -out "$tmp/$name.csr"
  openssl x509 -req -in "$tmp/$name.csr" -CA ca.pem -CAkey ca-key.pem -days $days -sha256 \
    -set_serial "$serial" -extfile "$ext" -out "$name.pem"
}
leaf leaf-rsa2048 rsa2048.pem 4096
leaf leaf-rsa2047 rsa2047.pem 4097
leaf leaf-p256 p256.pem 4098

# A leaf whose DER is over 8,192 bytes: a container holding it cannot fit
# the reserved window.
cp "$tmp/leaf.ext" "$tmp/large.ext"
echo "subjectAltName = @names" >>"$tmp/large.ext"
echo "[names]" >>"$tmp/large.ext"
for i in $(seq 1 300); do echo "DNS.$i = signer-host-$i.sub-domain.example.test" >>"$tmp/large.ext"; done
leaf leaf-large rsa2048.pem 4099 "$tmp/large.ext"

# A self-signed leaf on the RSA 2048 key.
openssl req -new -key rsa2048.pem -subj "/O=Vornask Test/CN=self-signed" -out "$tmp/self.csr"
openssl x509 -req -in "$tmp/self.csr" -signkey rsa2048.pem -days $days -sha256 -set_serial 7 \
  -extfile "$tmp/leaf.ext" -out self-signed.pem

printf '%s' "$pass" >passphrase.txt
chmod 644 ./*.pem
